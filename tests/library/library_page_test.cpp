/*
 * Checks how LibraryPage splits a folder's file list into pages of 30, starting from index top().
 * Each test lists a folder's files, then turns pages, jumps to the page holding an index, or
 * clears the list. After each step it checks the page count, the "page / pages" label, both limit
 * flags and the file in a cell. The names come from files(), numbered with three digits so they
 * follow the listed order.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "library/library_page.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// Gives f000.dwg, f001.dwg and so on, keeping three digits for up to 1000 names.
QStringList files(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(u"f"_s + QString::number(i).rightJustified(3, u'0') + u".dwg"_s);
    }
    return names;
}

TEST(LibraryPage, ListingStartsAtTheFirstPage)
{
    struct Case {
        int files;
        int pages;
        const char* label;
        bool noNext;
    };
    // The page count is the file count divided by 30, rounded up, so 31 gives 2 and 61 gives 3. An
    // empty list has no pages, yet its label still reads 1 / 0 and both limits hold.
    const Case cases[] = {{0, 0, "1 / 0", true}, {1, 1, "1 / 1", true}, {30, 1, "1 / 1", true},
        {31, 2, "1 / 2", false}, {61, 3, "1 / 3", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.files);
        LibraryPage page;
        page.list(u"/lib/"_s, files(c.files));
        EXPECT_EQ(page.folder(), u"/lib/"_s);
        EXPECT_EQ(page.top(), 0);
        EXPECT_EQ(page.pageCount(), c.pages);
        EXPECT_EQ(page.label(), QString::fromLatin1(c.label));
        EXPECT_EQ(page.noNextPage(), c.noNext);
        EXPECT_TRUE(page.noPreviousPage());
        EXPECT_EQ(page.cellFile(0), c.files > 0 ? u"f000.dwg"_s : QString());
        // Cell 29 is the last of the first page and is filled only when at least 30 files are
        // listed; an empty cell reads as an empty string.
        EXPECT_EQ(page.cellFile(29), c.files >= 30 ? u"f029.dwg"_s : QString());
    }
}

TEST(LibraryPage, TurnsAndJumpsKeepTheLimits)
{
    struct Step {
        const char* name;
        bool jump; ///< showPageOf(index) rather than turn(forward)
        bool forward;
        int index;
        bool changed;
        int top;
        bool noNext;
        bool noPrevious;
        const char* firstCell;
    };
    // 61 files: pages from 0, 30 and 60; the last page holds one file.
    const Step steps[] = {
        {"back from the first", false, false, 0, false, 0, false, true, "f000.dwg"},
        {"forward", false, true, 0, true, 30, false, false, "f030.dwg"},
        {"forward to the last", false, true, 0, true, 60, true, false, "f060.dwg"},
        {"jump to the page shown", true, false, 60, false, 60, true, false, "f060.dwg"},
        {"jump into the first", true, false, 29, true, 0, false, true, "f000.dwg"},
        {"jump into the middle", true, false, 45, true, 30, false, false, "f030.dwg"},
        {"back", false, false, 0, true, 0, false, true, "f000.dwg"},
    };
    LibraryPage page;
    page.list(u"/lib/"_s, files(61));
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        // showPageOf moves top down to the start of the page holding the index, so 45 gives 30 and
        // 29 gives 0. Both calls return false when top stays where it was, as when turning back
        // from the first page.
        EXPECT_EQ(s.jump ? page.showPageOf(s.index) : page.turn(s.forward), s.changed);
        EXPECT_EQ(page.top(), s.top);
        EXPECT_EQ(page.noNextPage(), s.noNext);
        EXPECT_EQ(page.noPreviousPage(), s.noPrevious);
        EXPECT_EQ(page.cellFile(0), QString::fromLatin1(s.firstCell));
    }
    EXPECT_EQ(page.cellFile(1), u"f001.dwg"_s);
    // The last step showed the first page again, so the label reads page 1 of 3.
    EXPECT_EQ(page.label(), u"1 / 3"_s);
}

TEST(LibraryPage, ClearingKeepsTheFolderAndPageCount)
{
    LibraryPage page;
    page.list(u"/lib/"_s, files(31));
    page.turn(true);
    // clear runs after a turn so that top starts away from 0 and its reset shows.
    page.clear();
    EXPECT_TRUE(page.fileNames().isEmpty());
    EXPECT_EQ(page.top(), 0);
    EXPECT_TRUE(page.noNextPage() && page.noPreviousPage());
    EXPECT_EQ(page.folder(), u"/lib/"_s);
    // The page count of the 31 files still reads 2 though no file is listed now.
    EXPECT_EQ(page.pageCount(), 2);
    EXPECT_EQ(page.cellFile(0), QString());
}

} // namespace
} // namespace zelkova
