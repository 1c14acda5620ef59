#include <filesystem>
#include <string>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "browser/cell_picture_file.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "library/folder_scan.h"
#include "tests/support/qt_print.h"
#include "tests/support/test_data.h"

namespace zelkova {
namespace {

namespace fs = std::filesystem;
using namespace Qt::Literals::StringLiterals;

// A cell shows the preview of a drawing whose name is not valid UTF-8 ("a", 0xFF, Shift-JIS 0x93
// 0xFA), which Qt's own file access cannot open, as it shows the same drawing under a plain name.
TEST(CellPictureFile, DrawingWithUndecodableNameShowsItsPreview)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString source = test::sharedTestDataDir() + u"dwg/sample_AC1015.dwg"_s;
    const fs::path target = nativePathOf(temp.path()) / (std::string("a\xff\x93\xfa") + ".dwg");
    fs::copy_file(nativePathOf(source), target);

    const auto files = listFilesWithExtension(temp.path(), u".dwg"_s);
    ASSERT_TRUE(files.has_value());
    ASSERT_EQ(files->size(), 1);
    const QString path = temp.path() + u'/' + files->first();
    const QImage expected = DrawDwgImage(source, QSize(43, 43), 0, true);
    EXPECT_EQ(cellPictureForFile(path, QSize(43, 43), 0, true), expected);
    EXPECT_NE(expected, DrawDwgImage(QString(), QSize(43, 43), 0, true));
    std::error_code error;
    fs::remove(target, error);
}

} // namespace
} // namespace zelkova
