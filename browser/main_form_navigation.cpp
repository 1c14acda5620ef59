/*
 * Drives the three lists of the main window: the top folders, the sub-folders that hold files with
 * the library's extension, and the files. A change of top folder clears everything, lists the top
 * folder's own files and scans the folder tree. It then shows the first sub-folder, or the top
 * folder alone when the sub-folder list stayed empty. Each step processes pending events and stops
 * if a newer top-folder choice has been made. The rest sizes the drop-down lists, moves a too-wide
 * list back onto the screen through a queued call, and adds or removes top folders.
 */
#include <algorithm>

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QScreen>
#include <QStyle>

#include "browser/main_form_texts.h"
#include "browser/zelkova_main_form.h"
#include "library/folder_scan.h"
#include "library/library_rules.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/stay_on_top.h"

// The main window's folder navigation: the top folder's change with its scan, the sub-folder
// list, the drop-down widths and the buttons that add and remove top folders.
namespace zelkova {

using namespace Qt::Literals::StringLiterals;

void TZelkovaMainForm::ComboBox1Change()
{
    setStatus(QString());
    ComboBox2->clear();
    ComboBox3->clear();
    m_page.clear();
    clearGrid();
    m_skippedFolders = 0;
    if (ComboBox1->count() == 0) {
        return;
    }
    // The trailing separator lets file and folder names be appended directly.
    const QString folder = ComboBox1->currentText() + QDir::separator();
    // The events processed during the scan may choose another top folder, whose own change then
    // runs inside this one: the latest choice wins and this one's results are dropped.
    const quint64 choice = ++m_topFolderChoice;
    // The tree is scanned only when the top folder's own listing went through.
    if (!listTopFolderFiles(folder, choice) || !listFilledSubFolders(folder, choice)) {
        return;
    }
    if (ComboBox2->count() > 0) {
        ComboBox2->setCurrentIndex(0);
        ComboBox2Change();
        // The skipped-folder count is shown after the sub-folder change, which clears the status
        // line first.
        showSkippedFolders();
        return;
    }
    // Reached when neither a "." entry nor any filled sub-folder was listed.
    if (showTopFolderAlone(folder, choice)) {
        showSkippedFolders();
    }
}

void TZelkovaMainForm::showSkippedFolders()
{
    if (m_skippedFolders > 0) {
        setStatus(texts::SkippedFolders.arg(m_skippedFolders));
    }
}

bool TZelkovaMainForm::listTopFolderFiles(const QString& folder, quint64 choice)
{
    const auto topFiles = listFilesWithExtension(folder, g_dxfExt, answering());
    // This is checked before the error, so a superseded scan shows no message.
    if (superseded(choice)) {
        return false;
    }
    if (!topFiles) {
        messageBoxes().show(
            {this, QString(), folder + u'\n' + texts::MissingFolder, MessageIcon::Critical, false});
        return false;
    }
    if (!topFiles->isEmpty()) {
        QStringList names = *topFiles;
        if (!showCountProgress(names.size(), choice)) {
            return false;
        }
        sortAsListItems(names);
        ComboBox3->addItems(names);
        // "." stands for the top folder itself among the sub-folders.
        ComboBox2->addItem(u"."_s);
    }
    return true;
}

bool TZelkovaMainForm::listFilledSubFolders(const QString& folder, quint64 choice)
{
    setStatus(texts::FolderSearching);
    // Pending events are processed after the status is set; a choice made meanwhile supersedes
    // this one.
    keepAnswering(true);
    if (superseded(choice)) {
        return false;
    }
    const FolderScan scan = scanFolderTree(folder, g_dxfExt, QDir::separator(), answering());
    if (superseded(choice)) {
        return false;
    }
    m_skippedFolders = scan.skippedFolders;
    if (!showCountProgress(scan.folders.size(), choice)) {
        return false;
    }
    if (!scan.filledFolders.isEmpty()) {
        // The list is rebuilt from its current items, such as the "." entry, plus the filled
        // folders, and these are sorted together.
        QStringList items;
        for (int i = 0; i < ComboBox2->count(); ++i) {
            items.append(ComboBox2->itemText(i));
        }
        items += scan.filledFolders;
        sortAsListItems(items);
        ComboBox2->clear();
        ComboBox2->addItems(items);
    }
    return true;
}

bool TZelkovaMainForm::showTopFolderAlone(const QString& folder, quint64 choice)
{
    setFolderCaption(folder);
    setStatus(texts::DwgSearching);
    keepAnswering(true);
    // A folder that cannot be listed shows an empty page, without a message.
    QStringList files = listFilesWithExtension(folder, g_dxfExt, answering()).value_or(QStringList());
    if (superseded(choice)) {
        return false;
    }
    m_page.list(folder, std::move(files));
    fillCells(choice);
    // Filling the cells can also be superseded, so the choice is checked again afterwards.
    return !superseded(choice);
}

bool TZelkovaMainForm::showCountProgress(qsizetype count, quint64 choice)
{
    for (qsizetype k = 1; k <= count; ++k) {
        // The count is shown on the last step and whenever the event interval has passed: with 3
        // quick steps only the label for 3 of 3 appears.
        if (k == count || m_sinceEvents.elapsed() >= EventIntervalMs) {
            setStatus(pageLabelOf(static_cast<int>(k), static_cast<int>(count)));
            keepAnswering();
            if (superseded(choice)) {
                return false;
            }
        }
    }
    return true;
}

void TZelkovaMainForm::ComboBox2Change()
{
    setStatus(QString());
    // While g_cmb2Busy is set, the index change only clears the status.
    if (!g_cmb2Busy) {
        makeDwgImages();
    }
}

void TZelkovaMainForm::ComboBox1DropDown(DropDownComboBox* sender)
{
    int widest = 0;
    const QFontMetrics metrics(sender->font());
    for (int i = 0; i < sender->count(); ++i) {
        // Measured from the items' text in the box's own font.
        widest = std::max(widest, metrics.horizontalAdvance(sender->itemText(i)));
    }
    const int scrollBar = sender->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sender);
    const int width = dropDownWidthOf(widest, sender->count(), VisibleRows, g_DisplayScale, scrollBar);
    sender->setDropDownWidth(width);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the list's own width is used as the screen width.
    const int screenWidth = screen != nullptr ? screen->geometry().width() : width;
    // A list wider than the room between the window's left edge and the screen's right edge is
    // moved later; the queued call runs after the popup has opened.
    if (width > screenWidth - x()) {
        m_wideDropDown = sender;
        QMetaObject::invokeMethod(this, &TZelkovaMainForm::WMApp, Qt::QueuedConnection);
    }
}

void TZelkovaMainForm::WMApp()
{
    // Does nothing when no popup is open or no wide list was recorded.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr || m_wideDropDown == nullptr) {
        return;
    }
    // Right edge on the box's right edge, measured on the screen: the list's own left edge need
    // not be the box's.
    const int boxRight = m_wideDropDown->mapToGlobal(QPoint(m_wideDropDown->width(), 0)).x();
    popup->move(boxRight - popup->width(), popup->y());
}

void TZelkovaMainForm::Button2Click()
{
    // Lifted so that the folder dialog is not hidden behind the window.
    StayOnTopLifted lifted(*this);
    QString chosen = fileDialogs().existingFolder({this, texts::FolderDialogCaption});
    if (chosen.isEmpty()) {
        return;
    }
    // The path is cleaned and given native separators before the duplicate check, so the check
    // compares one spelling of the path.
    chosen = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    // An exact, case-sensitive match leaves the list unchanged and does not rescan.
    if (ComboBox1->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        return;
    }
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        items.append(ComboBox1->itemText(i));
    }
    // The folder is inserted at its sorted position, then selected and scanned as if chosen from
    // the list.
    const auto at = static_cast<int>(sortedInsertPosition(items, chosen));
    ComboBox1->insertItem(at, chosen);
    ComboBox1->setCurrentIndex(at);
    ComboBox1Change();
}

void TZelkovaMainForm::Button3Click()
{
    const int index = ComboBox1->currentIndex();
    if (index < 0) {
        return;
    }
    const MessageAnswer answer = messageBoxes().show({this, QString(),
        ComboBox1->itemText(index) + texts::RemoveQuestionTail, MessageIcon::Information, true});
    if (answer != MessageAnswer::Yes) {
        return;
    }
    ComboBox1->removeItem(index);
    // The first folder is chosen after removal; with none left, the change only clears the window.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1->update();
    ComboBox1Change();
}

} // namespace zelkova
