#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

#include <gtest/gtest.h>

#include "platform/text/text_file.h"
#include "tests/support/qt_print.h"
#include "tests/text/temp_folder.h"
#include "tests/text/write_failure.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr TextFileFormat Legacy {TextEncoding::Ansi, false};
constexpr TextFileFormat Utf8Marked {TextEncoding::Utf8, true};
constexpr TextFileFormat Utf16LEMarked {TextEncoding::Utf16LE, true};
constexpr TextFileFormat Utf16BEMarked {TextEncoding::Utf16BE, true};
constexpr TextFileFormat Utf8Unmarked {TextEncoding::Utf8, false};

TEST(ParseTextFile, MarksLineBreaksAndCodePage)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TextFileFormat format;
        QStringList lines;
    };
    const Case cases[] = {
        {"empty file", QByteArray(), Legacy, {}},
        {"shift-jis with CR LF", "\x95\x5C\r\n\xB1\r\n", Legacy, {u"表"_s, u"\uFF71"_s}},
        {"LF only", "a\nb\n", Legacy, {u"a"_s, u"b"_s}},
        {"CR only", "a\rb\r", Legacy, {u"a"_s, u"b"_s}},
        {"mixed breaks", "a\rb\nc\r\nd", Legacy, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {"LF CR is two breaks", "a\n\rb", Legacy, {u"a"_s, QString(), u"b"_s}},
        {"blank lines kept", "a\r\n\r\n \r\nb\r\n", Legacy, {u"a"_s, QString(), u" "_s, u"b"_s}},
        {"only a break", "\r\n", Legacy, {QString()}},
        // The B must survive: a lead byte at the end of one line must not swallow the next line.
        {"lone lead byte ends a line", "A\x82\r\nB", Legacy, {u"A\uFFFD"_s, u"B"_s}},
        {"utf-8 mark", "\xEF\xBB\xBF\xE8\xA1\xA8\r\nx", Utf8Marked, {u"表"_s, u"x"_s}},
        {"utf-8 mark and nothing else", "\xEF\xBB\xBF", Utf8Marked, {}},
        {"part of a utf-8 mark", "\xEF\xBB", Legacy, {u"\uFFFD"_s}},
        {"utf-16le mark", QByteArray("\xFF\xFE\x68\x88\r\0\n\0b\0", 10), Utf16LEMarked, {u"表"_s, u"b"_s}},
        {"utf-16be mark", QByteArray("\xFE\xFF\x88\x68\0\n\0b", 8), Utf16BEMarked, {u"表"_s, u"b"_s}},
        {"utf-16le mark and nothing else", "\xFF\xFE", Utf16LEMarked, {}},
        {"utf-16le odd byte at the end",
            QByteArray("\xFF\xFE"
                       "a\0b",
                5),
            Utf16LEMarked, {u"a\uFFFD"_s}},
        // A line break inside a double-byte character would split it; 0A never is a trail byte,
        // but 5C is (表 is 95 5C), which a byte-wise search for a backslash would also break.
        {"path with kanji", "C:\\\x95\x5C\\a.dwg\r\n", Legacy, {u"C:\\表\\a.dwg"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileContent content = parseTextFile(c.bytes);
        EXPECT_EQ(content.format, c.format);
        EXPECT_EQ(content.lines, c.lines);
    }
}

// Without a mark, UTF-8 is told from Shift-JIS by its form; whatever does not decode is marked as
// lost, so that the file is never written back from what was read.
TEST(ParseTextFile, Utf8WithoutMarkAndLosses)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        TextFileFormat format;
        QStringList lines;
        bool lossless;
    };
    const Case cases[] = {
        // 仕切弁 and ゲート in UTF-8 are not Shift-JIS: read as 932 they became U+FFFD.
        {"utf-8 kanji without mark", "lib_\xE4\xBB\x95\xE5\x88\x87\xE5\xBC\x81\n", Utf8Unmarked,
            {u"lib_仕切弁"_s}, true},
        {"utf-8 katakana without mark", "\xE3\x82\xB2\xE3\x83\xBC\xE3\x83\x88\r\n", Utf8Unmarked,
            {u"ゲート"_s}, true},
        {"plain ascii stays legacy", "C:\\dwg\r\n", Legacy, {u"C:\\dwg"_s}, true},
        {"shift-jis stays legacy", "\x8E\x64\x90\xD8\x95\xD9\r\n", Legacy, {u"仕切弁"_s}, true},
        {"a real U+FFFD in utf-8 is kept", "\xEF\xBB\xBF\xEF\xBF\xBD", Utf8Marked, {u"\uFFFD"_s}, true},
        {"bad shift-jis is lost", "A\x82\r\n", Legacy, {u"A\uFFFD"_s}, false},
        {"bad utf-8 after a mark is lost", "\xEF\xBB\xBF\xE4\xBB", Utf8Marked, {u"\uFFFD\uFFFD"_s}, false},
        {"utf-16 odd byte is lost",
            QByteArray("\xFF\xFE"
                       "a\0b",
                5),
            Utf16LEMarked, {u"a\uFFFD"_s}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileContent content = parseTextFile(c.bytes);
        EXPECT_EQ(content.format, c.format);
        EXPECT_EQ(content.lines, c.lines);
        EXPECT_EQ(content.lossless, c.lossless);
    }
}

// Files in each encoding, with CR LF line ends, come back byte for byte when written in the
// format they were read in; UTF-8 without a mark stays without one.
TEST(SerializeTextFile, RoundTripsEveryEncodingByteForByte)
{
    const QByteArray files[] = {
        "\x8E\x64\x90\xD8\x95\xD9\r\nVALVE,\"\x83\x51\x81\x5B\x83\x67\"\r\n",
        "lib_\xE4\xBB\x95\xE5\x88\x87\xE5\xBC\x81\r\n\xE5\x85\xAD\xE8\xA7\x92\r\n",
        "\xEF\xBB\xBF\xE8\xA1\xA8\r\nx\r\n",
        QByteArray("\xFF\xFE\x68\x88\r\0\n\0", 8),
        QByteArray("\xFE\xFF\x88\x68\0\r\0\n", 8),
    };
    for (const QByteArray& bytes : files) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        const TextFileContent content = parseTextFile(bytes);
        ASSERT_TRUE(content.lossless);
        EXPECT_EQ(serializeTextFile(content.lines, content.format).bytes, bytes);
    }
}

// Every prefix of a file, at the very end of a heap buffer of its exact size, reads without
// reading past the end (checked by AddressSanitizer) and gives no more lines than the whole.
TEST(ParseTextFile, EveryPrefixReads)
{
    const QByteArray wholes[] = {
        "VALVE-01,\"\x83\x51\x81\x5B\x83\x67\x95\xD9 50A\"\r\n\x95\x5C\rB\n",
        "\xEF\xBB\xBF\xE8\xA1\xA8\r\nx\n",
        QByteArray("\xFE\xFF\x88\x68\0\r\0\n\0b", 10),
    };
    for (const QByteArray& whole : wholes) {
        const qsizetype wholeLines = parseTextFile(whole).lines.size();
        for (qsizetype size = 0; size <= whole.size(); ++size) {
            const auto buffer = std::make_unique<char[]>(static_cast<std::size_t>(size));
            std::copy_n(whole.constData(), size, buffer.get());
            const TextFileContent content = parseTextFile(QByteArrayView(buffer.get(), size));
            EXPECT_LE(content.lines.size(), wholeLines) << "prefix of " << size << " bytes";
        }
    }
}

TEST(SerializeTextFile, MarkLinesAndFallback)
{
    struct Case {
        const char* name;
        QStringList lines;
        TextFileFormat format;
        QByteArray bytes;
        TextFileFormat written;
    };
    const Case cases[] = {
        {"nothing in the legacy code page", {}, Legacy, QByteArray(), Legacy},
        {"nothing in utf-8 keeps its mark", {}, Utf8Marked, "\xEF\xBB\xBF", Utf8Marked},
        {"shift-jis lines end in CR LF", {u"表"_s, QString(), u"b"_s}, Legacy, "\x95\x5C\r\n\r\nb\r\n",
            Legacy},
        {"utf-8 with mark", {u"表"_s}, Utf8Marked, "\xEF\xBB\xBF\xE8\xA1\xA8\r\n", Utf8Marked},
        {"utf-8 without mark", {u"a"_s}, Utf8Unmarked, "a\r\n", Utf8Unmarked},
        {"utf-16le", {u"表"_s}, Utf16LEMarked, QByteArray("\xFF\xFE\x68\x88\r\0\n\0", 8), Utf16LEMarked},
        {"utf-16be", {u"表"_s}, Utf16BEMarked, QByteArray("\xFE\xFF\x88\x68\0\r\0\n", 8), Utf16BEMarked},
        // The legacy code page would have to drop the é; the whole file goes to UTF-8 instead.
        {"lossy legacy text falls back to utf-8 with mark", {u"表"_s, u"café"_s}, Legacy,
            "\xEF\xBB\xBF\xE8\xA1\xA8\r\ncaf\xC3\xA9\r\n", Utf8Marked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextFileBytes file = serializeTextFile(c.lines, c.format);
        EXPECT_EQ(file.bytes, c.bytes);
        EXPECT_EQ(file.format, c.written);
        const TextFileContent reread = parseTextFile(file.bytes);
        EXPECT_EQ(reread.lines, c.lines);
        if (c.written.byteOrderMark || c.written.encoding == TextEncoding::Ansi) {
            EXPECT_EQ(reread.format, c.written);
        }
    }
}

using TextFileOnDisk = test::TempFolderTest;

TEST_F(TextFileOnDisk, WritesBackInTheFormatRead)
{
    const QString file = path(u"ZelkovaTopDirs.txt"_s);
    writeBytes(file,
        QByteArray("\xFF\xFE"
                   "C\0:\0\\\0\n\0",
            10));
    Expected<TextFileContent, FileError> read = readTextFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->lines, QStringList {u"C:\\"_s});
    read->lines.append(u"D:\\図面"_s);
    const Expected<TextFileFormat, FileError> written = writeTextFile(file, read->lines, read->format);
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, Utf16LEMarked);
    EXPECT_EQ(readBytes(file), encodeText(u"\uFEFFC:\\\r\nD:\\図面\r\n"_s, TextEncoding::Utf16LE).bytes);
    EXPECT_EQ(entries(), QStringList {u"ZelkovaTopDirs.txt"_s});
}

TEST_F(TextFileOnDisk, MissingFileIsNotFound)
{
    const Expected<TextFileContent, FileError> read = readTextFile(path(u"absent.txt"_s));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, FileError::Code::NotFound);
}

TEST_F(TextFileOnDisk, TooLargeFileIsRefused)
{
    const QString file = path(u"big.txt"_s);
    writeBytes(file, QByteArray(100, 'a'));
    const Expected<QByteArray, FileError> read = readWholeFile(file, 99);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().code, FileError::Code::TooLarge);
    EXPECT_TRUE(readWholeFile(file, 100));
}

TEST_F(TextFileOnDisk, WriteIntoMissingFolderFails)
{
    const Expected<TextFileFormat, FileError> written
        = writeTextFile(path(u"no/such/folder/x.txt"_s), {u"a"_s}, Legacy);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, FileError::Code::WriteFailed);
}

// A write that fails half-way must leave the old file as it was and no temporary file behind.
// The short text fits in the file's write buffer, so it fails only when the buffer is flushed at
// commit, which QSaveFile on its own reports as success with the file cut short.
TEST_F(TextFileOnDisk, FailedWriteKeepsTheOldFile)
{
    const QString file = path(u"ZelkovaHint.txt"_s);
    const QByteArray old = "VALVE-01,Gate\r\n";
    writeBytes(file, old);
    for (const qsizetype lineCount : {qsizetype(4), qsizetype(1000)}) {
        SCOPED_TRACE(testing::Message() << lineCount << " lines");
        const QStringList longer(lineCount, u"VALVE-02,\"Gate valve 50A\""_s);
        test::expectEveryWriteFailureReported(folder(), [&] { return writeTextFile(file, longer, Legacy); });
    }
    EXPECT_EQ(readBytes(file), old);
    EXPECT_EQ(entries(), QStringList {u"ZelkovaHint.txt"_s});
}

#ifdef Q_OS_UNIX
// Only a regular file of the folder is replaced: a link (to a file elsewhere, or to nothing), a
// folder or a pipe in its place is refused, left as it was, and nothing is created anywhere.
TEST_F(TextFileOnDisk, WritesOnlyOverARegularFile)
{
    const QString outside = path(u"notes.txt"_s);
    writeBytes(outside, "keep me\n");
    struct Case {
        const char* name;
        std::function<void(const QString&)> make;
    };
    const Case cases[] = {
        {"link to a file",
            [&](const QString& at) {
                QFile::link(outside, at);
            }},
        {"dangling link",
            [&](const QString& at) {
                QFile::link(path(u"made-by-link.txt"_s), at);
            }},
        {"folder",
            [](const QString& at) {
                QDir().mkdir(at);
            }},
        {"fifo",
            [](const QString& at) {
                ::mkfifo(QFile::encodeName(at).constData(), 0600);
            }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(u"hint%1.txt"_s.arg(++n));
        c.make(file);
        const QFileInfo before(file);
        const Expected<TextFileFormat, FileError> written = writeTextFile(file, {u"a"_s}, Legacy);
        ASSERT_FALSE(written);
        EXPECT_EQ(written.error().code, FileError::Code::NotReplaceable);
        EXPECT_FALSE(written.error().message.isEmpty());
        const QFileInfo after(file);
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_EQ(after.isFile(), before.isFile());
    }
    EXPECT_EQ(readBytes(outside), QByteArray("keep me\n"));
    EXPECT_FALSE(QFileInfo::exists(path(u"made-by-link.txt"_s)));
    EXPECT_TRUE(writeTextFile(path(u"plain.txt"_s), {u"a"_s}, Legacy));
}
#endif

} // namespace
} // namespace zelkova
