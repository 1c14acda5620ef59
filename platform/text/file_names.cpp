/*
 * Converts between the system's byte file names and QString names that keep undecodable bytes as
 * lone units U+DC80..U+DCFF, and tells what kind of thing a name leads to. fileNameFromNative
 * makes such names and nativeFileName turns them back into the exact bytes; on Unix every system
 * call here takes its path from nativeFileName. The kind of a name comes from stat, lstat or fstat
 * on Unix and from QFileInfo elsewhere. openForReading, replacementProblem and isSameFile build on
 * these checks.
 */
#include "platform/text/file_names.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr char16_t KeptByteBase = 0xDC00; // a kept byte b (0x80 .. 0xFF) is U+DC00 + b

// A unit in U+DC80..U+DCFF counts as a kept byte only when no high surrogate comes right before
// it; after one, it is the second half of a real pair and passes through untouched.
bool isKeptByte(const QString& s, qsizetype i)
{
    const char16_t u = s.at(i).unicode();
    return u >= KeptByteBase + 0x80 && u <= KeptByteBase + 0xFF && (i == 0 || !s.at(i - 1).isHighSurrogate());
}

bool holdsKeptBytes(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (isKeptByte(s, i)) {
            return true;
        }
    }
    return false;
}

#ifdef Q_OS_UNIX
// The length of the valid UTF-8 sequence at bytes[i], 0 when there is none.
qsizetype utf8SequenceLength(QByteArrayView bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) {
        return static_cast<unsigned char>(bytes[k]);
    };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        return 1;
    }
    qsizetype length = 0;
    char32_t code = 0;
    // C0 and C1 could only start overlong two-byte forms, F5..FF would lead past U+10FFFF, and
    // 80..BF are trail bytes, so all of them fall to the else branch as invalid leads.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the bytes is invalid, so its lead byte alone gets kept.
    if (i + length > bytes.size()) {
        return 0;
    }
    for (qsizetype k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // The decoded value rejects what the lead byte cannot: E0 80 80 gives 0 (overlong), ED A0 80
    // gives U+D800 (a surrogate) and F4 90 80 80 gives U+110000, and each returns 0.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// stat follows links, so a link that leads nowhere sets found to false, as any other failure does;
// the status is then all zero.
struct stat statusOf(const QString& fileName, bool& found)
{
    struct stat status { };
    found = ::stat(nativeFileName(fileName).constData(), &status) == 0;
    return status;
}

// Anything neither a regular file nor a directory, such as a pipe, a device or a socket, counts as
// Other.
FileKind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    return S_ISDIR(mode) ? FileKind::Folder : FileKind::Other;
}
#endif

} // namespace

QString fileNameFromNative(QByteArrayView bytes)
{
#ifdef Q_OS_UNIX
    // File names are UTF-8 on the systems this runs on; QFile::decodeName assumes the same.
    QString name;
    name.reserve(bytes.size());
    qsizetype run = 0; // start of the valid bytes not yet decoded
    qsizetype i = 0;
    while (i < bytes.size()) {
        const qsizetype length = utf8SequenceLength(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        // Valid bytes gather in a run that is decoded in one call; at a byte that starts no valid
        // sequence the run is flushed and the byte becomes U+DC00 + byte. Bytes below 0x80 are
        // always valid, so only 0x80..0xFF are kept: 61 82 62 gives "a", U+DC82, "b".
        name += QString::fromUtf8(bytes.sliced(run, i - run));
        const auto b = static_cast<unsigned char>(bytes[i]);
        name += QChar(static_cast<char16_t>(KeptByteBase + b));
        run = ++i;
    }
    name += QString::fromUtf8(bytes.sliced(run));
    return name;
#else
    return QFile::decodeName(bytes.toByteArray());
#endif
}

QByteArray nativeFileName(const QString& fileName)
{
    // The text between kept units is encoded piece by piece and each kept unit is written back as
    // its one raw byte, so U+DC82 yields 0x82 again and the name round-trips.
    if (!holdsKeptBytes(fileName)) {
        return QFile::encodeName(fileName);
    }
    QByteArray bytes;
    qsizetype run = 0;
    for (qsizetype i = 0; i < fileName.size(); ++i) {
        if (isKeptByte(fileName, i)) {
            bytes += QFile::encodeName(fileName.mid(run, i - run));
            bytes += static_cast<char>(fileName.at(i).unicode() - KeptByteBase);
            run = i + 1;
        }
    }
    bytes += QFile::encodeName(fileName.mid(run));
    return bytes;
}

bool isQtFileName(const QString& fileName)
{
    return !holdsKeptBytes(fileName);
}

QString displayFileName(const QString& fileName)
{
    if (!holdsKeptBytes(fileName)) {
        return fileName;
    }
    QString shown = fileName;
    // Each replacement swaps one unit for one, so indexes stay aligned and the unchanged fileName
    // is tested at i while shown is edited.
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (isKeptByte(fileName, i)) {
            shown[i] = QChar::ReplacementCharacter;
        }
    }
    return shown;
}

FileKind fileKindOf(const QString& fileName)
{
#ifdef Q_OS_UNIX
    bool found = false;
    const struct stat status = statusOf(fileName, found);
    return found ? kindOfMode(status.st_mode) : FileKind::Missing;
#else
    const QFileInfo info(fileName);
    if (!info.exists()) {
        return FileKind::Missing;
    }
    if (info.isDir()) {
        return FileKind::Folder;
    }
    return info.isFile() ? FileKind::Regular : FileKind::Other;
#endif
}

QString fileKindProblem(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
        return u"no such file"_s;
    case FileKind::Folder:
        return u"is a folder"_s;
    case FileKind::Other:
        return u"is not a regular file"_s;
    // A regular file is no problem, so it leaves the switch and gets the empty string that callers
    // test for.
    case FileKind::Regular:
        break;
    }
    return {};
}

QString replacementProblem(const QString& fileName)
{
#ifdef Q_OS_UNIX
    struct stat status { };
    // lstat looks at the name itself without following a link, so a link is caught here even when
    // its target is a regular file or is missing.
    if (::lstat(nativeFileName(fileName).constData(), &status) != 0) {
        return {}; // nothing there (or nothing we may look at, which the write then reports)
    }
    if (S_ISLNK(status.st_mode)) {
        return u"is a symbolic link"_s;
    }
    return fileKindProblem(kindOfMode(status.st_mode));
#else
    const QFileInfo info(fileName);
    // Junctions count as links. The link test comes before exists, which follows the link and is
    // false for one that leads nowhere.
    if (info.isSymbolicLink() || info.isJunction()) {
        return u"is a symbolic link"_s;
    }
    if (!info.exists()) {
        return {};
    }
    return fileKindProblem(fileKindOf(fileName));
#endif
}

FileKind openForReading(QFile& file, const QString& fileName, QIODevice::OpenMode mode)
{
#ifdef Q_OS_UNIX
    // Opened without waiting (a pipe would block until a writer comes), then looked at: what is
    // checked is what was opened.
    const int fd = ::open(nativeFileName(fileName).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // ENOENT and ENOTDIR mean part of the path is absent or is not a folder, so there is
        // nothing to read.
        if (errno == ENOENT || errno == ENOTDIR) {
            return FileKind::Missing;
        }
        // For any other failure, such as a denied permission, stat tells what the name is; when it
        // too finds nothing, Regular with the file still closed makes the caller report an open
        // failure rather than a missing file.
        const FileKind kind = fileKindOf(fileName);
        return kind == FileKind::Missing ? FileKind::Regular : kind; // exists, but may not be read
    }
    struct stat status { };
    if (::fstat(fd, &status) != 0) {
        ::close(fd);
        return FileKind::Regular; // left closed: the caller reports that it cannot be opened
    }
    const FileKind kind = kindOfMode(status.st_mode);
    const int flags = ::fcntl(fd, F_GETFL);
    // Only a regular file is handed over, with O_NONBLOCK cleared first so later reads wait for
    // data as usual; with AutoCloseHandle the QFile owns and closes the descriptor. At any failure
    // in this chain the descriptor is closed here and the QFile stays closed.
    if (kind != FileKind::Regular || flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
        || !file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
    }
    return kind;
#else
    // Here the kind is checked by name and only a regular file is opened; whether it opened shows
    // in file.isOpen().
    const FileKind kind = fileKindOf(fileName);
    if (kind == FileKind::Regular) {
        file.setFileName(fileName);
        file.open(mode);
    }
    return kind;
#endif
}

bool isSameFile(const QString& a, const QString& b)
{
#ifdef Q_OS_UNIX
    bool foundA = false;
    bool foundB = false;
    const struct stat statusA = statusOf(a, foundA);
    const struct stat statusB = statusOf(b, foundB);
    // Two names are one file when stat, following links, gives the same device and inode; a
    // missing name never matches.
    return foundA && foundB && statusA.st_dev == statusB.st_dev && statusA.st_ino == statusB.st_ino;
#else
    // Both names resolve to canonical paths, empty for a missing file, which are compared without
    // regard to case.
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    return !canonicalA.isEmpty()
        && canonicalA.compare(QFileInfo(b).canonicalFilePath(), Qt::CaseInsensitive) == 0;
#endif
}

} // namespace zelkova
