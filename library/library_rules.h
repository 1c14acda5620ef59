#pragma once

#include <functional>
#include <optional>

#include <QChar>
#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

// The rules of the library browser that need no window: paging, paths built from the three
// lists, the caption, the drop-down widths, list order and the description files.
namespace zelkova {

inline constexpr int GridColumns = 6;
inline constexpr int GridRows = 5;
inline constexpr int CellsPerPage = GridColumns * GridRows; ///< cells of the grid, files per page

// Paging --------------------------------------------------------------------------------------

// Number of pages of 30 files (0 for no file).
int pageCountOf(int fileCount);

// The page number, from 1, of the page whose first file has index top.
int pageNumberOf(int top);

// The page counter text, for example "2 / 5".
QString pageLabelOf(int page, int pageCount);

// The first index after one page turn: forward adds 30 while top is below fileCount, backward
// subtracts 30 while top is at least 30; otherwise top stays.
int turnedPageTop(int top, int fileCount, bool forward);

// The first index of the page that holds file index.
int pageTopOf(int index);

// True when the page from top is the last one (no next page).
bool isLastPage(int top, int fileCount);

// True when the page from top is the first one (no previous page).
bool isFirstPage(int top);

// Paths ---------------------------------------------------------------------------------------

// The current folder: the top folder, a separator, then, unless sub reads "." or is empty, sub
// and a separator.
QString folderPathOf(const QString& top, const QString& sub, QChar separator);

// The current file: the current folder followed by file; empty when file is empty.
QString filePathOf(const QString& top, const QString& sub, const QString& file, QChar separator);

// Path relative to a folder: path with the first occurrence of folder removed.
QString relativeToFolder(const QString& path, const QString& folder);

// The caption text of a shown folder: its path relative to the top folder between separators,
// a lone separator for the top folder itself.
QString folderCaptionOf(const QString& top, const QString& folder, QChar separator);

// Text fitting --------------------------------------------------------------------------------

// Returns text when textWidth(text) is at most maxWidth; otherwise drops characters from its
// front until "..." and the rest fit, and returns that. When not even "..." fits, "...".
QString ShortenText(const QString& text, const std::function<int(const QString&)>& textWidth, int maxWidth);

// The pixel width fitted for the caption text: the window width less 124 pixels at the display
// scale (truncated).
int captionWidthOf(int windowWidth, int displayScale);

// The width of a drop-down list: its widest item, a margin of 10 pixels at the display scale,
// and a scroll bar's width when there are more items than visible rows.
int dropDownWidthOf(int widestItem, int itemCount, int visibleRows, int displayScale, int scrollBarWidth);

// Window position ------------------------------------------------------------------------------

// The position that centres a length in a screen length (integer division, as div does).
int centredPosition(int screenLength, int windowLength);

// A window's place kept usable: its size at least least (unless the screen is smaller) and at most
// the screen's, its position moved so that it lies wholly on the screen.
QRect placedOnScreen(QRect stored, QSize least, QRect screen);

// List order ----------------------------------------------------------------------------------

// Sorts names as the window's sorted lists do: locale-aware, ignoring letter case.
void sortAsListItems(QStringList& names);

// The index at which name goes into a list sorted by sortAsListItems.
qsizetype sortedInsertPosition(const QStringList& sortedNames, const QString& name);

// Descriptions --------------------------------------------------------------------------------

// Upper case of the letters a to z only; every other character stays as it is.
QString asciiUpper(QString text);

// A file name without its last extension.
QString withoutExtension(const QString& fileName);

// The description key of a file name: the name without its extension, in upper case.
QString descriptionKeyOf(const QString& fileName);

// The description of key in the lines of a description file: the second field of the first
// line whose first field, in upper case, equals key and that has at least two fields.
std::optional<QString> findDescription(const QStringList& lines, const QString& key);

// A key as the first field of a line: unchanged when comma-text splitting keeps it whole, else
// in double quotes with each double quote doubled.
QString quotedKey(const QString& key);

// The skeleton entry of a key: the key, quoted when needed, and a comma.
QString skeletonLineOf(const QString& key);

// Whether the key of a file name reads back as itself from a description file: a key holding a
// line break would be split into lines, and bytes that are no text (a name that is not UTF-8)
// cannot be written. Such files are left out of the file.
bool keyFitsDescriptionFile(const QString& fileName);

// The skeleton of a new description file: one entry per file name, in order.
QStringList descriptionSkeleton(const QStringList& fileNames);

// A description file brought up to date with the files of its folder: a line whose key matches
// no file and that does not begin with "/" gets "//" in front; every file whose key (not blank)
// no line has gets an entry appended. Blank lines stay as they are.
QStringList updatedDescriptionLines(QStringList lines, const QStringList& fileNames);

// The status line text of a file without a description: "[yyyy/mm/dd hh:nn:ss] " with the given
// separators.
QString fileDateText(const QDateTime& time, QChar dateSeparator, QChar timeSeparator);

} // namespace zelkova
