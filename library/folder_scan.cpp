#include "library/folder_scan.h"

#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace zelkova {

namespace fs = std::filesystem;

namespace {

constexpr bool NarrowPaths = std::is_same_v<fs::path::value_type, char>;

bool isEscapedByte(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

// Decodes UTF-8, keeping each byte that is not part of a valid sequence as U+DC80 + (byte - 0x80).
QString decodeEscaped(const std::string& bytes)
{
    QString text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (!text.contains(QChar(0xFFFD))) {
        return text;
    }
    text.clear();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    std::size_t i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        int length = 0;
        char32_t code = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            text.append(QChar(static_cast<char16_t>(lead)));
            ++i;
            continue;
        }
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
            least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
            least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
            least = 0x10000;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= size;
        for (int k = 1; valid && k < length; ++k) {
            const unsigned char next = data[i + static_cast<std::size_t>(k)];
            valid = (next & 0xC0u) == 0x80u;
            code = (code << 6) | (next & 0x3Fu);
        }
        valid = valid && code >= least && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            text.append(QChar(static_cast<char16_t>(0xDC00 + lead)));
            ++i;
            continue;
        }
        const char32_t one[1] = {code};
        text.append(QString::fromUcs4(one, 1));
        i += static_cast<std::size_t>(length);
    }
    return text;
}

// The bytes of a text with escaped bytes put back; everything else in UTF-8.
std::string encodeEscaped(const QString& text)
{
    if (!hasEscapedBytes(text)) {
        return text.toStdString();
    }
    std::string bytes;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isEscapedByte(c) && (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()))) {
            bytes += QStringView(text).sliced(start, i - start).toUtf8().toStdString();
            bytes += static_cast<char>(c - 0xDC00);
            start = i + 1;
        }
    }
    bytes += QStringView(text).sliced(start).toUtf8().toStdString();
    return bytes;
}

// True when the last bytes of a file name are the extension, ASCII letters compared without case.
template <typename Char> bool endsWithExtension(const std::basic_string<Char>& name, const QString& extension)
{
    const auto length = static_cast<std::size_t>(extension.size());
    if (length == 0 || name.size() <= length) {
        return name.size() >= length && length == 0;
    }
    const std::size_t offset = name.size() - length;
    for (std::size_t k = 0; k < length; ++k) {
        const auto a = static_cast<char32_t>(name[offset + k]);
        const char16_t b = extension[static_cast<qsizetype>(k)].unicode();
        const auto lower = [](char32_t c) {
            return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
        };
        if (lower(a) != lower(b)) {
            return false;
        }
    }
    return true;
}

} // namespace

fs::path nativePathOf(const QString& path)
{
    if constexpr (NarrowPaths) {
        return fs::path(encodeEscaped(path));
    } else {
        return fs::path(path.toStdWString());
    }
}

QString nameFromNative(const fs::path& path)
{
    if constexpr (NarrowPaths) {
        return decodeEscaped(path.string());
    } else {
        return QString::fromStdWString(path.wstring());
    }
}

bool fileExistsAt(const QString& path)
{
    std::error_code error;
    return !path.isEmpty() && fs::is_regular_file(nativePathOf(path), error);
}

bool folderExistsAt(const QString& path)
{
    std::error_code error;
    return !path.isEmpty() && fs::is_directory(nativePathOf(path), error);
}

std::optional<QDateTime> fileModifiedAt(const QString& path)
{
#ifndef _WIN32
    // The file clock counts nanoseconds in 64 bits and cannot hold a time after 2262 (the
    // library then reports an overflow); the seconds of stat can.
    struct stat status { };
    if (::stat(nativePathOf(path).c_str(), &status) != 0) {
        return std::nullopt;
    }
    const qint64 ms = static_cast<qint64>(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
#else
    std::error_code error;
    const auto written = fs::last_write_time(nativePathOf(path), error);
    if (error) {
        return std::nullopt;
    }
    // The file clock's epoch is the library's own; measure the time from now on both clocks.
    const auto system = std::chrono::system_clock::now()
        + std::chrono::duration_cast<std::chrono::system_clock::duration>(
            written - fs::file_time_type::clock::now());
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(system.time_since_epoch()).count();
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime();
#endif
}

bool hasExtension(const QString& name, const QString& extension)
{
    return name.endsWith(extension, Qt::CaseInsensitive);
}

std::optional<QStringList> listFilesWithExtension(
    const QString& folder, const QString& extension, const KeepAnswering& keepAnswering)
{
    std::error_code error;
    fs::directory_iterator it(nativePathOf(folder), fs::directory_options::skip_permission_denied, error);
    if (error) {
        return std::nullopt;
    }
    QStringList names;
    qint64 seen = 0;
    for (; it != fs::directory_iterator(); it.increment(error)) {
        if (error) {
            break;
        }
        const fs::path name = it->path().filename();
        if (endsWithExtension(name.native(), extension) && !it->is_directory(error)) {
            names.append(nameFromNative(name));
        }
        if (keepAnswering && (++seen % 32) == 0) {
            keepAnswering(seen);
        }
    }
    return names;
}

FolderScan scanFolderTree(
    const QString& top, const QString& extension, QChar separator, const KeepAnswering& keepAnswering)
{
    FolderScan scan;
    // One folder open at a time, listed whole before its sub-folders: a deep tree cannot run out
    // of open files, and a folder that cannot be read costs only itself (and what lies below it).
    struct Folder {
        fs::path path;
        QString relative; ///< empty for the top
    };
    std::vector<Folder> pending {{nativePathOf(top), QString()}};
    std::vector<Folder> children;
    qint64 seen = 0;
    while (!pending.empty()) {
        const Folder folder = std::move(pending.back());
        pending.pop_back();
        const bool isTop = folder.relative.isEmpty();
        if (!isTop) {
            scan.folders.append(folder.relative);
        }
        std::error_code error;
        fs::directory_iterator it(folder.path, error);
        if (error) {
            if (!isTop) {
                ++scan.skippedFolders;
            }
            continue;
        }
        scan.topListed = scan.topListed || isTop;
        bool holdsDrawing = false;
        children.clear();
        for (; it != fs::directory_iterator(); it.increment(error)) {
            const fs::directory_entry& entry = *it;
            std::error_code typeError;
            const fs::path name = entry.path().filename();
            if (entry.is_directory(typeError)) {
                // A symbolic link to a folder is not followed (it could lead back up the tree).
                if (!entry.is_symlink(typeError)) {
                    const QString nameText = nameFromNative(name);
                    children.push_back(
                        {entry.path(), isTop ? nameText : folder.relative + separator + nameText});
                }
            } else if (endsWithExtension(name.native(), extension)) {
                if (isTop) {
                    scan.topFiles.append(nameFromNative(name));
                } else {
                    holdsDrawing = true;
                }
            }
            if (keepAnswering && (++seen % 32) == 0) {
                keepAnswering(seen);
            }
        }
        if (error) {
            // The listing broke off: what was read counts, the rest of the folder is skipped.
            ++scan.skippedFolders;
        }
        if (holdsDrawing) {
            scan.filledFolders.append(folder.relative);
        }
        // Walked in listing order: the first child is taken next.
        pending.insert(pending.end(), std::make_move_iterator(children.rbegin()),
            std::make_move_iterator(children.rend()));
    }
    return scan;
}

bool hasEscapedBytes(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (isEscapedByte(c) && (i == 0 || !QChar::isHighSurrogate(text[i - 1].unicode()))) {
            return true;
        }
    }
    return false;
}

} // namespace zelkova
