/*
 * Reacts to the pointer over the preview cells and runs the menu command for the folder's
 * description file. When the pointer first enters a cell that shows a file, only that cell loses
 * its bevel. The status line then gets the file's line from the description file, or else the
 * file's date and the cell's hint. The command collects the listed names and either updates an
 * existing description file or, after a question, writes a new skeleton. It then opens the result
 * in an editor.
 */
#include <QDesktopServices>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QUrl>

#include "browser/main_form_texts.h"
#include "browser/panel_bevel.h"
#include "browser/zelkova_main_form.h"
#include "library/folder_scan.h"
#include "library/library_rules.h"
#include "platform/text/file_names.h"
#include "platform/text/text_file.h"
#include "platform/widgets/message_boxes.h"

// The description hints of the cells: the line of the folder's description file, or the file's
// date, shown in the status line; and the command that writes the description file.
namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// The separator the user's locale puts between the parts of a short date or time.
QChar localeSeparator(const QString& format, QChar fallback)
{
    // Takes the first character that is not a letter, space or quote mark: "yyyy/MM/dd" gives '/',
    // "HH.mm" gives '.', and a format made only of letters gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') {
            return c;
        }
    }
    return fallback;
}

} // namespace

void TZelkovaMainForm::Image1MouseMove(int i)
{
    if (i < 0 || i >= CellsPerPage) {
        return;
    }
    const auto cell = static_cast<std::size_t>(i);
    // A cell with an empty hint shows no file.
    const bool showsFile = !ImgAry[cell]->hint().isEmpty();
    // The hovered cell still has its bevel only on the first move into it, so later moves inside
    // the same cell do not read the description file again.
    const bool justEntered = showsFile && hasBevel(PnlAry[cell]);
    for (int j = 0; j < CellsPerPage; ++j) {
        // Every panel gets its bevel back except the hovered one, and that one keeps none only
        // when it shows a file.
        setBevel(PnlAry[static_cast<std::size_t>(j)], j != i || !showsFile);
    }
    // The cell's index is added to the page's first entry: with top 20 and cell 3 the list selects
    // entry 23, or nothing when it holds fewer entries.
    const int index = m_page.top() + i;
    ComboBox3->setCurrentIndex(index < ComboBox3->count() ? index : -1);
    if (justEntered) {
        showCellDescription(cell);
    } else if (!showsFile && !Edit1->text().isEmpty()) {
        setStatus(QString());
    }
}

void TZelkovaMainForm::showCellDescription(std::size_t cell)
{
    // The description file is looked up in the current folder and keyed by the name the hover has
    // just selected in ComboBox3.
    const QString hintFile = currentFolderPath() + texts::HintFileName;
    if (fileExistsAt(hintFile)) {
        if (const auto content = readTextFile(hintFile)) {
            if (const auto description
                = findDescription(content->lines, descriptionKeyOf(ComboBox3->currentText()))) {
                setStatus(*description);
                return;
            }
        }
    }
    // Reached when the description file is absent, unreadable or has no entry for the name;
    // without a readable date the status is left as it was.
    const QString file = currentFilePath();
    if (fileExistsAt(file)) {
        if (const auto modified = fileModifiedAt(file)) {
            const QLocale locale;
            // The separators follow the user's short date and time formats, with '/' and ':' when
            // a format holds none.
            const QChar dateSeparator = localeSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
            const QChar timeSeparator = localeSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
            setStatus(fileDateText(*modified, dateSeparator, timeSeparator) + ImgAry[cell]->hint());
        }
    }
}

void TZelkovaMainForm::N8Click()
{
    const QString hintFile = currentFolderPath() + texts::HintFileName;
    if (!isQtFileName(hintFile)) {
        // A folder name that is not UTF-8: the text files cannot be written there.
        reportFileProblem(texts::HintFileNotWritten, hintFile, texts::FolderNameNotText);
        return;
    }
    QStringList names;
    // Names that cannot be written as keys of the description file are counted, not kept.
    int leftOut = 0;
    for (int i = 0; i < ComboBox3->count(); ++i) {
        const QString name = ComboBox3->itemText(i);
        if (keyFitsDescriptionFile(name)) {
            names.append(name);
        } else {
            ++leftOut;
        }
    }
    // Said before the editor opens; a failure below replaces it with its own message.
    if (leftOut > 0) {
        setStatus(texts::NamesLeftOut.arg(leftOut));
    }
    // An existing file is updated even when no name fits.
    if (fileExistsAt(hintFile)) {
        updateDescriptionFile(hintFile, names);
        return;
    }
    if (names.isEmpty()) {
        return;
    }
    // The skeleton is built before the question is asked, and a No answer writes nothing.
    const QStringList skeleton = descriptionSkeleton(names);
    if (!askYesNo(this, QString(), texts::SkeletonQuestion)) {
        return;
    }
    // A new file gets the default text format.
    const auto written = writeTextFile(hintFile, skeleton, TextFileFormat {});
    if (!written) {
        reportFileProblem(texts::HintFileNotWritten, hintFile, written.error().message);
        return;
    }
    openInEditor(hintFile);
}

void TZelkovaMainForm::updateDescriptionFile(const QString& hintFile, const QStringList& names)
{
    const auto content = readTextFile(hintFile);
    if (!content) {
        reportFileProblem(texts::HintFileNotRead, hintFile, content.error().message);
        return;
    }
    // A file whose content did not survive reading exactly is not rewritten, so none of its bytes
    // are lost.
    if (!content->lossless) {
        tellNotWrittenBack(hintFile);
        return;
    }
    // The rewritten file keeps the format it was read with.
    const auto written
        = writeTextFile(hintFile, updatedDescriptionLines(content->lines, names), content->format);
    if (!written) {
        reportFileProblem(texts::HintFileNotWritten, hintFile, written.error().message);
        return;
    }
    openInEditor(hintFile);
}

void TZelkovaMainForm::openInEditor(const QString& path)
{
    // A program named in ZELKOVA_EDITOR gets the path as its only argument; otherwise the
    // desktop's handler for the file opens it.
    const QString editor = qEnvironmentVariable("ZELKOVA_EDITOR");
    if (!editor.isEmpty()) {
        QProcess::startDetached(editor, {path});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

} // namespace zelkova
