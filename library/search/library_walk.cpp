/*
 * Finds the drawings below a registered top folder for the search index. probeTopFolder first
 * checks, on a thread of its own and under a timeout, whether the top folder answers at all.
 * walkLibraryFolders then takes folders one at a time from a stack and hands each one that
 * directly holds drawings to the caller. During the walk, names stay in the file system's own
 * string type, so matching compares native units and only folders and drawings are turned into
 * QStrings.
 */
#include "library/search/library_walk.h"

#include <algorithm>
#include <filesystem>
#include <future>
#include <memory>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include <QDir>

#include "library/search/folder_listing.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

namespace {

// On systems whose paths are byte strings, the name is encoded with nativeFileName; elsewhere the
// wide string is used as it is.
fs::path pathOf(const QString& name)
{
    if constexpr (std::is_same_v<fs::path::value_type, char>) {
        const QByteArray bytes = nativeFileName(name);
        return fs::path(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    } else {
        return fs::path(name.toStdWString());
    }
}

[[maybe_unused]] QString nameOf(const std::string& native)
{
    const QByteArrayView bytes(native.data(), static_cast<qsizetype>(native.size()));
    // Most names are plain ASCII, which needs no decoding.
    const bool ascii = std::all_of(native.begin(), native.end(), [](char c) { return c > 0 && c < 0x7F; });
    // Latin-1 decoding equals ASCII only for bytes 1 to 0x7E. Bytes from 0x80 up fail the test
    // whether char is signed or not, so any such byte sends the name to fileNameFromNative.
    return ascii ? QString::fromLatin1(bytes) : fileNameFromNative(bytes);
}

[[maybe_unused]] QString nameOf(const std::wstring& native)
{
    return QString::fromStdWString(native);
}

// Compares the name's tail with an extension already in lower case, folding only ASCII A to Z in
// the name. The name must be longer than the extension, so a file named just the extension is not
// matched. For "Valve.ABC" and ".abc" the offset is 5 and each folded unit matches.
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
    // The promise is shared so that a thread detached after a timeout still has somewhere to set
    // its answer once the caller has returned.
    auto answer = std::make_shared<std::promise<TopFolderState>>();
    std::future<TopFolderState> future = answer->get_future();
    std::thread probe([answer, path = pathOf(top)] {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        // Not found is tested before the error, so a missing folder counts as Vanished rather than
        // Unreachable. A path that exists but is not a folder also counts as Vanished.
        if (status.type() == fs::file_type::not_found) {
            answer->set_value(TopFolderState::Vanished);
        } else if (error) {
            answer->set_value(TopFolderState::Unreachable);
        } else {
            answer->set_value(status.type() == fs::file_type::directory ? TopFolderState::Reachable
                                                                        : TopFolderState::Vanished);
        }
    });
    if (future.wait_for(timeout) != std::future_status::ready) {
        probe.detach();
        return TopFolderState::Unreachable;
    }
    // One that answered is ending: no thread of it outlives the look.
    probe.join();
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
        NativeName folder;
        QString relative;
    };
    // The top starts the stack with an empty relative path. Taking from the back makes the walk
    // depth first, so folders reach onFolder in no sorted order.
    std::vector<Pending> pending {{pathOf(top).native(), QString()}};
    bool topListed = false;
    while (!pending.empty()) {
        if (stop && stop->load(std::memory_order_relaxed)) {
            break;
        }
        Pending current = std::move(pending.back());
        pending.pop_back();
        WalkedFolder found;
        const bool listed = listFolder(
            current.folder,
            [&](const NativeName& name) {
                return endsWithExtension(name, wantedExtension) || name == descriptionName;
            },
            [&](ListedEntry&& entry) {
                if (entry.kind == ListedEntry::Kind::Folder) {
                    const QString name = nameOf(entry.name);
                    pending.push_back(
                        {current.folder + NativeName(1, fs::path::preferred_separator) + entry.name,
                            current.relative.isEmpty() ? name : current.relative + separator + name});
                } else if (entry.name == descriptionName) {
                    found.hasDescriptions = true;
                    found.descriptionsSize = entry.size;
                    found.descriptionsTime = entry.time;
                } else {
                    found.drawings.push_back({nameOf(entry.name), entry.size, entry.time});
                }
            });
        // A folder that cannot be listed is skipped; when that folder is the top, topListed stays
        // false and the walk returns false.
        if (!listed) {
            continue;
        }
        if (current.relative.isEmpty()) {
            topListed = true;
        }
        // A folder holding only a description file, or nothing that matched, is not reported.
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
