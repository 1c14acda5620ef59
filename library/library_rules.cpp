/*
 * Helpers of the library browser that work on plain numbers and strings, with no widget. They
 * cover paging over 30-cell pages, path and caption building, text shortening, window sizing, list
 * order and the comma-separated description files. Sorting and insertion share one
 * case-insensitive collator, so an inserted name lands where a sort would place it.
 */
#include "library/library_rules.h"

#include <algorithm>

#include <QCollator>

#include "platform/text/comma_text.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

int pageCountOf(int fileCount)
{
    // Ceiling division: 60 files give 2 pages, 61 give 3.
    return fileCount / CellsPerPage + (fileCount % CellsPerPage > 0 ? 1 : 0);
}

int pageNumberOf(int top)
{
    // Counts the files up to and including top, rounded up to whole pages: top 0 gives 1, top 29
    // gives 1, top 30 gives 2.
    return (top + 1) / CellsPerPage + ((top + 1) % CellsPerPage > 0 ? 1 : 0);
}

QString pageLabelOf(int page, int pageCount)
{
    return QString::number(page) + u" / "_s + QString::number(pageCount);
}

int turnedPageTop(int top, int fileCount, bool forward)
{
    if (forward) {
        // Example: top 0 with 45 files gives 30; backward from 30 gives 0.
        return top < fileCount ? top + CellsPerPage : top;
    }
    return top >= CellsPerPage ? top - CellsPerPage : top;
}

int pageTopOf(int index)
{
    return index / CellsPerPage * CellsPerPage;
}

bool isLastPage(int top, int fileCount)
{
    return top + CellsPerPage >= fileCount;
}

bool isFirstPage(int top)
{
    return top < CellsPerPage;
}

QString folderPathOf(const QString& top, const QString& sub, QChar separator)
{
    QString path = top + separator;
    if (!sub.isEmpty() && sub != u"."_s) {
        // Example with separator '\': top C:\lib and sub a give C:\lib\a\; sub "." gives C:\lib\.
        path += sub + separator;
    }
    return path;
}

QString filePathOf(const QString& top, const QString& sub, const QString& file, QChar separator)
{
    if (file.isEmpty()) {
        return {};
    }
    return folderPathOf(top, sub, separator) + file;
}

QString relativeToFolder(const QString& path, const QString& folder)
{
    QString relative = path;
    const qsizetype at = folder.isEmpty() ? -1 : relative.indexOf(folder);
    if (at >= 0) {
        relative.remove(at, folder.size());
    }
    return relative;
}

QString folderCaptionOf(const QString& top, const QString& folder, QChar separator)
{
    QString relative = relativeToFolder(folder, top);
    if (!relative.startsWith(separator)) {
        relative.prepend(separator);
    }
    if (!relative.endsWith(separator)) {
        relative.append(separator);
    }
    return relative;
}

QString ShortenText(const QString& text, const std::function<int(const QString&)>& textWidth, int maxWidth)
{
    if (textWidth(text) <= maxWidth) {
        return text;
    }
    const QString dots = u"..."_s;
    // Each try drops one more leading character, so the kept tail is the longest that fits. When
    // drop equals the size, the candidate is "..." alone.
    for (qsizetype drop = 1; drop <= text.size(); ++drop) {
        const QString candidate = dots + text.sliced(drop);
        if (textWidth(candidate) <= maxWidth) {
            return candidate;
        }
    }
    return dots;
}

int captionWidthOf(int windowWidth, int displayScale)
{
    // Example: width 800 at scale 150 gives 800 - 186 = 614.
    return windowWidth - displayScale * 124 / 100;
}

int dropDownWidthOf(int widestItem, int itemCount, int visibleRows, int displayScale, int scrollBarWidth)
{
    int width = widestItem + displayScale * 10 / 100;
    if (itemCount > visibleRows) {
        width += scrollBarWidth;
    }
    return width;
}

int centredPosition(int screenLength, int windowLength)
{
    return (screenLength - windowLength) / 2;
}

QRect placedOnScreen(QRect stored, QSize least, QRect screen)
{
    // The size is capped at the screen's, so each clamp's upper bound stays at or above its lower
    // bound, as std::clamp requires. Example: left 1900 and width 400 on a 1920-wide screen at 0
    // give left 1520.
    const QSize size = stored.size().expandedTo(least).boundedTo(screen.size());
    const int left = std::clamp(stored.left(), screen.left(), screen.left() + screen.width() - size.width());
    const int top = std::clamp(stored.top(), screen.top(), screen.top() + screen.height() - size.height());
    return {QPoint(left, top), size};
}

namespace {

const QCollator& listCollator()
{
    // Built once, on first use, with the default locale at that time. Sorting and insertion share
    // it, so both see one order.
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

void sortAsListItems(QStringList& names)
{
    const QCollator& collator = listCollator();
    std::stable_sort(names.begin(), names.end(),
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

qsizetype sortedInsertPosition(const QStringList& sortedNames, const QString& name)
{
    const QCollator& collator = listCollator();
    // upper_bound puts name after any entries equal to it, which is where a stable sort of the
    // list with name appended would put it.
    const auto at = std::upper_bound(sortedNames.begin(), sortedNames.end(), name,
        [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return at - sortedNames.begin();
}

QString asciiUpper(QString text)
{
    for (QChar& c : text) {
        if (c >= u'a' && c <= u'z') {
            c = QChar(c.unicode() - (u'a' - u'A'));
        }
    }
    return text;
}

QString withoutExtension(const QString& fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    // A dot before the last slash or backslash belongs to a folder name and is kept: dir.v2/plan
    // stays whole, plan.dwg gives plan, and .dwg gives an empty name.
    const qsizetype slash = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    return dot > slash ? fileName.first(dot) : fileName;
}

QString descriptionKeyOf(const QString& fileName)
{
    return asciiUpper(withoutExtension(fileName));
}

std::optional<QString> findDescription(const QStringList& lines, const QString& key)
{
    for (const QString& line : lines) {
        const QStringList fields = splitCommaText(line);
        // A line with only one field is skipped even when its key matches; the first matching line
        // wins.
        if (fields.size() >= 2 && asciiUpper(fields[0]) == key) {
            return fields[1];
        }
    }
    return std::nullopt;
}

QString quotedKey(const QString& key)
{
    // The key stays bare only when it is non-empty, does not open with a double quote, and holds
    // no comma and no character up to code 32. Otherwise a"b becomes "a""b".
    const bool plain = !key.isEmpty() && key[0] != u'"'
        && std::none_of(key.begin(), key.end(), [](QChar c) { return c.unicode() <= 32 || c == u','; });
    if (plain) {
        return key;
    }
    QString quoted = key;
    quoted.replace(u"\""_s, u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString skeletonLineOf(const QString& key)
{
    return quotedKey(key) + u',';
}

bool keyFitsDescriptionFile(const QString& fileName)
{
    return !fileName.contains(u'\n') && !fileName.contains(u'\r') && fileName.isValidUtf16();
}

QStringList descriptionSkeleton(const QStringList& fileNames)
{
    QStringList lines;
    lines.reserve(fileNames.size());
    for (const QString& name : fileNames) {
        lines.append(skeletonLineOf(descriptionKeyOf(name)));
    }
    return lines;
}

QStringList updatedDescriptionLines(QStringList lines, const QStringList& fileNames)
{
    QStringList keys;
    keys.reserve(fileNames.size());
    for (const QString& name : fileNames) {
        keys.append(descriptionKeyOf(name));
    }
    QStringList lineKeys;
    lineKeys.reserve(lines.size());
    for (QString& line : lines) {
        const QStringList fields = splitCommaText(line);
        if (fields.isEmpty()) {
            lineKeys.append(QString());
            continue;
        }
        const QString lineKey = asciiUpper(fields[0]);
        // A line that already opens with "/" is never prefixed again, so repeated updates do not
        // pile up slashes.
        if (!keys.contains(lineKey) && !line.startsWith(u'/')) {
            line.prepend(u"//"_s);
        }
        lineKeys.append(lineKey);
    }
    for (const QString& key : std::as_const(keys)) {
        // Files whose keys differ only in a to z case, such as plan.dwg and PLAN.DWG, get one
        // entry, since each appended key joins lineKeys.
        if (key.trimmed().isEmpty() || lineKeys.contains(key)) {
            continue;
        }
        lines.append(skeletonLineOf(key));
        lineKeys.append(key);
    }
    return lines;
}

QString fileDateText(const QDateTime& time, QChar dateSeparator, QChar timeSeparator)
{
    const QDate date = time.date();
    const QTime clock = time.time();
    const auto two = [](int n) {
        return QString::number(n).rightJustified(2, u'0');
    };
    // Every field is zero-padded, the year to four digits: month 3 reads 03.
    return u'[' + QString::number(date.year()).rightJustified(4, u'0') + dateSeparator + two(date.month())
        + dateSeparator + two(date.day()) + u' ' + two(clock.hour()) + timeSeparator + two(clock.minute())
        + timeSeparator + two(clock.second()) + u"] "_s;
}

} // namespace zelkova
