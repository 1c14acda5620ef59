#include <filesystem>
#include <fstream>
#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "library/folder_scan.h"
#ifndef _WIN32
#include "tests/library/deep_folder_chain.h"
#endif
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

void touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

// Removes a tree whose names Qt cannot see (QTemporaryDir leaves them behind).
struct RemovedAtEnd {
    fs::path folder;
    ~RemovedAtEnd()
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error)) {
            fs::remove_all(entry.path(), error);
        }
    }
};

#ifndef _WIN32
// File names are bytes here and need not be UTF-8 (on Windows they are UTF-16, with no such case).
// A name that is not valid UTF-8: "a", 0xFF, 0x93 0xFA (Shift-JIS), ".dwg".
const std::string BadName = std::string("a\xff\x93\xfa") + ".dwg";

TEST(NativeNames, UndecodableBytesRoundTrip)
{
    const QString name = nameFromNative(fs::path(BadName));
    EXPECT_EQ(name, QString::fromUtf16(u"a\xDCFF\xDC93\xDCFA.dwg"));
    EXPECT_EQ(nativePathOf(name).native(), BadName);
    // Valid UTF-8, a lone 0xEF 0xBF 0xBD (U+FFFD itself) included, stays as it is.
    const std::string valid = "日本語\xEF\xBF\xBD.dwg";
    EXPECT_EQ(nameFromNative(fs::path(valid)), u"日本語\uFFFD.dwg"_s);
    EXPECT_EQ(nativePathOf(nameFromNative(fs::path(valid))).native(), valid);
    // A truncated sequence and an overlong form are kept byte for byte.
    for (const std::string& bytes :
        {std::string("x\xE6\x97"), std::string("\xC0\xAF"), std::string("\xED\xA0\x80")}) {
        EXPECT_EQ(nativePathOf(nameFromNative(fs::path(bytes))).native(), bytes);
    }
}
#endif

TEST(FolderScan, FindsFoldersThatDirectlyHoldDrawings)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path top = nativePathOf(temp.path());
    const RemovedAtEnd cleanUp {top};
    touch(top / "top.DWG");
    touch(top / "readme.txt");
    touch(top / "x" / "y" / "b.dwg");
    touch(top / "x" / "note.dwgx");
    fs::create_directories(top / "empty");
    touch(top / fs::path(u8"日本語") / "c.dwg");
    QStringList expectedFilled {u"x/y"_s, u"日本語"_s};
    qsizetype expectedFolders = 5; // x, x/y, empty, 日本語 and named.dwg
#ifndef _WIN32
    touch(top / (std::string("bad\xff")) / "d.dwg");
    expectedFilled.prepend(QString::fromUtf16(u"bad\xDCFF"));
    ++expectedFolders; // and bad
#endif
    touch(top / "named.dwg" / "e.txt"); // a folder whose name ends in .dwg is no drawing

    qint64 calls = 0;
    const FolderScan scan
        = scanFolderTree(temp.path() + u'/', u".dwg"_s, u'/', [&calls](qint64) { ++calls; });
    EXPECT_TRUE(scan.topListed);
    EXPECT_EQ(scan.topFiles, QStringList {u"top.DWG"_s});
    QStringList filled = scan.filledFolders;
    filled.sort();
    EXPECT_EQ(filled, expectedFilled);
    EXPECT_EQ(scan.folders.size(), expectedFolders);
    (void)calls;

    const auto files = listFilesWithExtension(temp.path(), u".dwg"_s);
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(*files, QStringList {u"top.DWG"_s});
    EXPECT_FALSE(listFilesWithExtension(temp.path() + u"/missing"_s, u".dwg"_s).has_value());
    EXPECT_FALSE(scanFolderTree(temp.path() + u"/missing/"_s, u".dwg"_s, u'/').topListed);
}

#ifndef _WIN32
TEST(FolderScan, UnreadableFolderIsSkippedAndTheWalkGoesOn)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const fs::path top = nativePathOf(temp.path());
    // Listed before the siblings by most file systems' order, and deeper than a path may be long.
    fs::create_directories(top / "a");
    const test::DeepFolderChain chain((top / "a").string(), 17);
    ASSERT_TRUE(chain.complete());
    for (int i = 0; i < 20; ++i) {
        touch(top / ("s" + std::to_string(i)) / "part.dwg");
    }
    const FolderScan scan = scanFolderTree(temp.path(), u".dwg"_s, u'/');
    EXPECT_TRUE(scan.topListed);
    EXPECT_EQ(scan.filledFolders.size(), 20);
    EXPECT_EQ(scan.skippedFolders, 1);
    // The chain's folders up to the one that cannot be listed are there as well.
    EXPECT_GT(scan.folders.size(), 20 + 1 + 10);
}

TEST(FolderScan, FileWithUndecodableNameOpens)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const RemovedAtEnd cleanUp {nativePathOf(temp.path())};
    touch(nativePathOf(temp.path()) / BadName);

    const auto files = listFilesWithExtension(temp.path(), u".dwg"_s);
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1);
    const QString path = temp.path() + u'/' + files->first();
    // Qt's own file access cannot reach the name; the walk's name can.
    EXPECT_TRUE(hasEscapedBytes(path));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(fileExistsAt(path));
    EXPECT_TRUE(fileModifiedAt(path).has_value());
}
#endif

} // namespace
} // namespace zelkova
