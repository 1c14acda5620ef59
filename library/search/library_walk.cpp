#include "library/search/library_walk.h"

#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include <QDir>

#include "library/search/file_size_and_time.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

fs::path pathOf(const QString& name)
{
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        const QByteArray bytes = nativeFileName(name);
        return fs::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } else {
        return fs::path(name.toStdWString());
    }
}

QString nameOf(const fs::path& path)
{
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        const std::string native = path.string();
        return fileNameFromNative(QByteArrayView(native.data(), static_cast<qsizetype>(native.size())));
    } else {
        return QString::fromStdWString(path.wstring());
    }
}

bool endsWithExtension(const fs::path::string_type& name, const fs::path::string_type& extension)
{
    if (name.size() <= extension.size()) {
        return false;
    }
    const std::size_t offset = name.size() - extension.size();
    for (std::size_t k = 0; k < extension.size(); ++k) {
        auto a = static_cast<char32_t>(name[offset + k]);
        if (a >= U'A' && a <= U'Z') {
            a += U'a' - U'A';
        }
        if (a != static_cast<char32_t>(extension[k])) {
            return false;
        }
    }
    return true;
}

} // namespace

TopFolderState probeTopFolder(const QString& top, std::chrono::milliseconds timeout)
{
    auto answer = std::make_shared<std::promise<TopFolderState>>();
    std::future<TopFolderState> future = answer->get_future();
    std::thread([answer, path = pathOf(top)] {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (status.type() == fs::file_type::not_found) {
            answer->set_value(TopFolderState::Vanished);
        } else if (error) {
            answer->set_value(TopFolderState::Unreachable);
        } else {
            answer->set_value(status.type() == fs::file_type::directory ? TopFolderState::Reachable
                                                                        : TopFolderState::Vanished);
        }
    }).detach();
    if (future.wait_for(timeout) != std::future_status::ready) {
        return TopFolderState::Unreachable;
    }
    return future.get();
}

bool walkLibraryFolders(const QString& top, const QString& extension, const QString& descriptionFileName,
    const std::function<void(WalkedFolder&&)>& onFolder, const std::atomic<bool>* stop)
{
    const fs::path::string_type wantedExtension = pathOf(extension.toLower()).native();
    const fs::path::string_type descriptionName = pathOf(descriptionFileName).native();
    const QString separator = QDir::separator();
    QString topWithSeparator = top;
    if (!topWithSeparator.endsWith(separator) && !topWithSeparator.endsWith(u'/')) {
        topWithSeparator += separator;
    }
    struct Pending {
        fs::path folder;
        QString relative;
    };
    std::vector<Pending> pending {{pathOf(top), QString()}};
    bool topListed = false;
    while (!pending.empty()) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            break;
        }
        Pending current = std::move(pending.back());
        pending.pop_back();
        std::error_code error;
        fs::directory_iterator it(current.folder, fs::directory_options::skip_permission_denied, error);
        if (error) {
            continue;
        }
        if (current.relative.isEmpty()) {
            topListed = true;
        }
        WalkedFolder found;
        for (; it != fs::directory_iterator(); it.increment(error)) {
            if (error) {
                break;
            }
            const fs::directory_entry& entry = *it;
            const fs::path fileName = entry.path().filename();
            const fs::path::string_type& name = fileName.native();
            std::error_code typeError;
            const fs::file_status own = entry.symlink_status(typeError);
            if (own.type() == fs::file_type::directory) {
                const QString relative = current.relative.isEmpty()
                    ? nameOf(fileName)
                    : current.relative + separator + nameOf(fileName);
                pending.push_back({entry.path(), relative});
                continue;
            }
            const bool drawing = endsWithExtension(name, wantedExtension);
            if (!drawing && name != descriptionName) {
                continue;
            }
            const fs::file_status target
                = own.type() == fs::file_type::symlink ? entry.status(typeError) : own;
            if (target.type() != fs::file_type::regular) {
                continue;
            }
            FileSizeAndTime stamp;
            if (!fileSizeAndTimeOf(entry, stamp)) {
                continue;
            }
            if (drawing) {
                found.drawings.push_back({nameOf(fileName), stamp.size, stamp.time});
            } else {
                found.hasDescriptions = true;
                found.descriptionsSize = stamp.size;
                found.descriptionsTime = stamp.time;
            }
        }
        if (!found.drawings.empty()) {
            found.path = current.relative.isEmpty() ? u"."_s : current.relative;
            found.absolutePath = current.relative.isEmpty() ? topWithSeparator
                                                            : topWithSeparator + current.relative + separator;
            onFolder(std::move(found));
        }
    }
    return topListed;
}

} // namespace zelkova
