// File names that are bytes (names that are not UTF-8 included), and the opening of the files
// that are read: folders, pipes and missing files are told apart and never block.
#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "platform/text/file_io.h"
#include "platform/text/file_names.h"
#include "tests/text/temp_folder.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zelkova::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// "z" and the Shift-JIS bytes of "あ" (not UTF-8), then ".dxf".
const QByteArray ShiftJisName = "z\x82\xa0.dxf";

#ifdef Q_OS_UNIX
// Names are bytes here; on Windows they are UTF-16 and never hold bytes of another encoding.
TEST(FileNameBytes, EveryNameComesBackAsItsBytes)
{
    const QByteArray table[] = {
        "plain.dxf",
        "\xe3\x81\x82.dxf", // UTF-8 "あ"
        ShiftJisName, "\x82", "\xff\xfe\x80",
        "\xc0\xaf", // an overlong "/"
        "\xed\xa0\x80", // a surrogate in UTF-8 form
        "\xf4\x90\x80\x80", // beyond U+10FFFF
        "\xe3\x81", // a character cut short
        "a\xf0\x9f\x98\x80z", // a character outside the basic plane
    };
    for (const QByteArray& bytes : table) {
        EXPECT_EQ(nativeFileName(fileNameFromNative(bytes)), bytes) << bytes.toHex().constData();
    }
    QRandomGenerator random(17);
    for (int i = 0; i < 2000; ++i) {
        QByteArray bytes(static_cast<qsizetype>(random.bounded(1, 12)), '\0');
        for (char& c : bytes) {
            c = static_cast<char>(random.bounded(1, 256));
        }
        ASSERT_EQ(nativeFileName(fileNameFromNative(bytes)), bytes) << bytes.toHex().constData();
    }
}

TEST(FileNameBytes, ValidNamesAreQtNamesAndShowAsThey)
{
    const QString name = fileNameFromNative("\xe3\x81\x82.dxf");
    EXPECT_EQ(name, u"あ.dxf"_s);
    EXPECT_TRUE(isQtFileName(name));
    EXPECT_EQ(displayFileName(name), name);

    const QString shiftJis = fileNameFromNative(ShiftJisName);
    EXPECT_FALSE(isQtFileName(shiftJis));
    EXPECT_EQ(displayFileName(shiftJis), u"z\uFFFD\uFFFD.dxf"_s);
    EXPECT_TRUE(shiftJis.endsWith(u".dxf"_s));
}
#endif

class OpenForReadingTest : public TempFolderTest { };

TEST_F(OpenForReadingTest, KindsOfPathAreToldApart)
{
    writeBytes(path(u"a.txt"_s), "abc");
    QFile file;
    EXPECT_EQ(openForReading(file, path(u"a.txt"_s)), FileKind::Regular);
    ASSERT_TRUE(file.isOpen());
    EXPECT_EQ(file.readAll(), "abc");

    QFile missing;
    EXPECT_EQ(openForReading(missing, path(u"none.txt"_s)), FileKind::Missing);
    EXPECT_FALSE(missing.isOpen());
    QFile folderFile;
    EXPECT_EQ(openForReading(folderFile, folder()), FileKind::Folder);
    EXPECT_FALSE(folderFile.isOpen());

    EXPECT_EQ(fileKindProblem(FileKind::Missing), u"no such file"_s);
    EXPECT_EQ(fileKindProblem(FileKind::Folder), u"is a folder"_s);
    EXPECT_EQ(fileKindProblem(FileKind::Other), u"is not a regular file"_s);
    EXPECT_TRUE(fileKindProblem(FileKind::Regular).isEmpty());
}

#ifdef Q_OS_UNIX
// A pipe without a writer: opening it for reading the usual way would wait for ever.
TEST_F(OpenForReadingTest, PipesAreRefusedWithoutWaiting)
{
    const QString pipe = path(u"pipe.dxf"_s);
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QFile file;
    EXPECT_EQ(openForReading(file, pipe), FileKind::Other);
    EXPECT_FALSE(file.isOpen());
    EXPECT_EQ(fileKindOf(pipe), FileKind::Other);

    const auto read = readWholeFile(pipe);
    ASSERT_FALSE(read.hasValue());
    EXPECT_EQ(read.error().code, FileError::Code::OpenFailed);
    EXPECT_EQ(read.error().message, u"is not a regular file"_s);
}

TEST_F(OpenForReadingTest, ANameThatIsNotUtf8OpensByItsBytes)
{
    const QByteArray bytes = QFile::encodeName(folder()) + '/' + ShiftJisName;
    {
        QFile out;
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_TRUE(out.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        out.write("0\nEOF\n");
    }
    const QString name = fileNameFromNative(bytes);
    EXPECT_EQ(fileKindOf(name), FileKind::Regular);
    QFile file;
    ASSERT_EQ(openForReading(file, name), FileKind::Regular);
    EXPECT_EQ(file.readAll(), "0\nEOF\n");
    EXPECT_EQ(readWholeFile(name).value(), "0\nEOF\n");
    // Qt's own decoding loses the bytes, and with them the file.
    EXPECT_EQ(fileKindOf(QFile::decodeName(bytes)), FileKind::Missing);
}

TEST_F(OpenForReadingTest, SameFileThroughLinksAndOtherPaths)
{
    writeBytes(path(u"b.dxf"_s), "x");
    writeBytes(path(u"c.dxf"_s), "x");
    const QByteArray b = QFile::encodeName(path(u"b.dxf"_s));
    ASSERT_EQ(::symlink(b.constData(), QFile::encodeName(path(u"soft.dxf"_s)).constData()), 0);
    ASSERT_EQ(::link(b.constData(), QFile::encodeName(path(u"hard.dxf"_s)).constData()), 0);
    EXPECT_TRUE(isSameFile(path(u"b.dxf"_s), path(u"b.dxf"_s)));
    EXPECT_TRUE(isSameFile(path(u"b.dxf"_s), folder() + u"/./b.dxf"_s));
    EXPECT_TRUE(isSameFile(path(u"b.dxf"_s), path(u"soft.dxf"_s)));
    EXPECT_TRUE(isSameFile(path(u"b.dxf"_s), path(u"hard.dxf"_s)));
    EXPECT_FALSE(isSameFile(path(u"b.dxf"_s), path(u"c.dxf"_s)));
    EXPECT_FALSE(isSameFile(path(u"b.dxf"_s), path(u"new.png"_s)));
}
#endif

} // namespace
} // namespace zelkova::test
