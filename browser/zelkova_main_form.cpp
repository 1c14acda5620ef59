/*
 * Implements the main window. Three combo boxes choose a top folder, a subfolder and a file; a
 * grid of cells shows one page of the folder's drawings; menu commands insert a drawing, load
 * LISP, convert DWG to DXF for the viewer and edit the insertion settings. FormCreate builds the
 * controls and restores the settings and top folders, and FormDestroy writes them back and removes
 * the files this run converted. m_page holds the listed files and the page shown: makeDwgImages
 * lists a folder, fillCells and drawPage draw a page, and Timer1 turns pages while a page button
 * is held. Long loops call keepAnswering so the window keeps handling events.
 */
#include "browser/zelkova_main_form.h"

#include <algorithm>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "browser/cell_picture_file.h"
#include "browser/conversion_commands.h"
#include "browser/main_form_texts.h"
#include "browser/marimo_setting_form.h"
#include "browser/panel_bevel.h"
#include "browser/status_message_box.h"
#include "library/cad_inserter.h"
#include "library/dwg_conversion.h"
#include "library/folder_scan.h"
#include "library/library_rules.h"
#include "library/program_folder.h"
#include "library/run_mark.h"
#include "platform/base/screen_color.h"
#include "platform/widgets/busy_guard.h"
#include "platform/widgets/display_scale.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/stay_on_top.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// The largest width or height, in pixels, that setClientSize allows.
constexpr int LargestWindowLength = 16384;

QChar pathSeparator()
{
    return QDir::separator();
}

} // namespace

// TZelkovaMainForm -----------------------------------------------------------------------------

TZelkovaMainForm::TZelkovaMainForm(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_programFolder(programFolder())
{
    setObjectName(u"ZelkovaMainForm"_s);
    // The clock starts before FormCreate, so keepAnswering has a running interval from the first
    // call.
    m_sinceEvents.start();
    m_runMark = std::make_unique<RunMark>(m_programFolder);
    FormCreate();
}

TZelkovaMainForm::~TZelkovaMainForm()
{
    FormDestroy();
}

void TZelkovaMainForm::closeEvent(QCloseEvent* event)
{
    // A conversion is made only on demand, so there may be none to abort.
    if (m_dwgConversion != nullptr) {
        m_dwgConversion->abort();
    }
    QWidget::closeEvent(event);
}

int TZelkovaMainForm::scaled(int pixelsAt96Dpi) const
{
    return scaledPixels(pixelsAt96Dpi, g_DisplayScale);
}

QString TZelkovaMainForm::settingsFilePath() const
{
    return settingsFilePathIn(m_programFolder);
}

QString TZelkovaMainForm::topDirsFilePath() const
{
    return QDir(m_programFolder).filePath(texts::TopDirsFileName);
}

QString TZelkovaMainForm::currentFolderPath() const
{
    return folderPathOf(ComboBox1->currentText(), ComboBox2->currentText(), pathSeparator());
}

QString TZelkovaMainForm::currentFilePath() const
{
    return filePathOf(
        ComboBox1->currentText(), ComboBox2->currentText(), ComboBox3->currentText(), pathSeparator());
}

QString TZelkovaMainForm::cadTargetCaption() const
{
    return CAD1->title();
}

void TZelkovaMainForm::stopPageRepeat()
{
    CMDMODE = PageRepeat::None;
    Timer1->setInterval(100);
    Timer1->stop();
}

CadInserter& TZelkovaMainForm::cadInserter()
{
    // The inserter is created on first use, unless setCadInserter has supplied one before.
    if (m_cadInserter == nullptr) {
        m_cadInserter = std::make_unique<CadInserter>();
    }
    return *m_cadInserter;
}

void TZelkovaMainForm::setCadInserter(std::unique_ptr<CadInserter> inserter)
{
    m_cadInserter = std::move(inserter);
}

const QStringList& TZelkovaMainForm::convertedDxfFiles() const
{
    // The static empty list gives a reference that outlives the call when no conversion has run.
    static const QStringList none;
    return m_dwgConversion != nullptr ? m_dwgConversion->createdFiles() : none;
}

DwgConversion& TZelkovaMainForm::dwgConversion()
{
    if (m_dwgConversion == nullptr) {
        m_dwgConversion = std::make_unique<DwgConversion>(m_programFolder);
    }
    return *m_dwgConversion;
}

// Creation and destruction ---------------------------------------------------------------------

void TZelkovaMainForm::FormCreate()
{
    // 1. and 2.
    g_dxfExt = texts::DwgExtension;
    g_DisplayScale = DisplayScalePercent();
    buildControls();
    buildMenu();
    setStatus(QString());
    // The caption width is taken from the window width as it stands once the controls and menu are
    // built.
    g_CaptionWidth = captionWidthOf(width(), g_DisplayScale);
    // 3.
    buildGrid();
    // 4.
    readSettings();
    // 5. and 6.
    loadTopDirs();
    // With no top folders stored, the program's folder becomes the only one.
    if (ComboBox1->count() == 0) {
        ComboBox1->addItem(m_programFolder);
    }
    // The stored top folder is chosen only when it is listed exactly; otherwise, or when none was
    // stored, the first entry is chosen.
    const int stored = m_storedTopDir.isEmpty() ? -1 : ComboBox1->findText(m_storedTopDir, Qt::MatchExactly);
    ComboBox1->setCurrentIndex(stored >= 0 ? stored : 0);
    // Both change handlers are called directly, so the lists and the grid are filled whether or
    // not setCurrentIndex changed the index.
    ComboBox1Change();
    ComboBox2Change();
    // The second list change above clears the status line, which may tell of folders skipped.
    showSkippedFolders();
    // 7.
    setStayOnTop(*this, true);
    QCoreApplication::processEvents();
}

void TZelkovaMainForm::FormDestroy()
{
    m_closing = true;
    // Page repeat stops before m_page is cleared, so no timer tick turns a page of an empty list.
    stopPageRepeat();
    saveTopDirs();
    m_page.clear();
    writeSettings();
    // Only the drawings this run's conversions wrote, with their folders: other DXF files in the
    // program's folder are the user's own.
    if (m_dwgConversion != nullptr) {
        m_dwgConversion->removeCreatedFiles();
    }
}

void TZelkovaMainForm::setClientSize(int width, int height)
{
    // Each side is clamped to 1..LargestWindowLength and then fixed, so a change that would take
    // the width to 0 or below leaves it at 1.
    setFixedSize(std::clamp(width, 1, LargestWindowLength), std::clamp(height, 1, LargestWindowLength));
}

// Helpers --------------------------------------------------------------------------------------

void TZelkovaMainForm::setStatus(const QString& text)
{
    Edit1->setText(text);
    // A line edit scrolls to its cursor, which setText puts at the end: a long description would
    // lose its first words and a date line its date.
    Edit1->setCursorPosition(0);
}

void TZelkovaMainForm::keepAnswering(bool always)
{
    // Unless always is set, events are handled at most once per EventIntervalMs, so calling this
    // on every pass of a loop costs little. The clock restarts after each round.
    if (always || m_sinceEvents.elapsed() >= EventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
}

KeepAnswering TZelkovaMainForm::answering()
{
    // Wraps keepAnswering as a KeepAnswering callback; the qint64 argument is ignored.
    return [this](qint64) {
        keepAnswering();
    };
}

void TZelkovaMainForm::SetDwgImage(const QString& fileName, DwgCellImage* image)
{
    // An empty name gives a black cell; any other name gives the drawing's picture at the cell's
    // size, clipped or whole as g_ClipFlag says.
    image->setPicture(fileName.isEmpty()
            ? blackPicture(image->size())
            : cellPictureForFile(fileName, image->size(), ScreenColor(0), g_ClipFlag));
}

void TZelkovaMainForm::clearGrid()
{
    for (DwgCellImage* image : ImgAry) {
        image->setHint(QString());
        image->setPicture(blackPicture(image->size()));
    }
}

void TZelkovaMainForm::setFolderCaption(const QString& folder)
{
    // The caption is shortened to g_CaptionWidth pixels, measured in the window's own font.
    const QString caption = folderCaptionOf(ComboBox1->currentText(), folder, pathSeparator());
    const QFontMetrics metrics(font());
    setWindowTitle(ShortenText(
        caption, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
        g_CaptionWidth));
}

// The preview grid -----------------------------------------------------------------------------

void TZelkovaMainForm::makeDwgImages()
{
    const BusyGuard busy(g_cmb2Busy);
    ComboBox3->clear();
    m_page.clear();
    const QString folder = currentFolderPath();
    if (folderExistsAt(folder)) {
        setFolderCaption(folder);
        // A listing that fails counts as an empty folder, and answering() keeps events handled
        // during a long listing.
        QStringList names = listFilesWithExtension(folder, g_dxfExt, answering()).value_or(QStringList());
        // Sorting comes before m_page.list, so the page order matches ComboBox3's items.
        sortAsListItems(names);
        m_page.list(folder, names);
        // A folder whose files are gone leaves the cells as they were.
        if (!names.isEmpty()) {
            fillCells();
        }
    } else {
        // A missing folder empties the list but keeps the folder m_page already had.
        m_page.list(m_page.folder(), {});
    }
    ComboBox3->addItems(m_page.fileNames());
    if (ComboBox3->count() > 0) {
        ComboBox3->setCurrentIndex(0);
    }
    Label1->setText(m_page.label());
    Label1->adjustSize();
}

void TZelkovaMainForm::fillCells(std::optional<quint64> answeringFor)
{
    for (int i = 0; i < CellsPerPage; ++i) {
        DwgCellImage* image = ImgAry[static_cast<std::size_t>(i)];
        const QString name = m_page.cellFile(i);
        image->setHint(name);
        // Only with answeringFor is each named cell shown in the status line and events handled.
        // When superseded(*answeringFor) is true, the loop stops and the remaining cells keep
        // their old pictures and get no new hint.
        if (answeringFor && !name.isEmpty()) {
            setStatus(name);
            keepAnswering();
            if (superseded(*answeringFor)) {
                return;
            }
        }
        // The folder is joined to the name with nothing between them, so it must already end with
        // a separator.
        SetDwgImage(name.isEmpty() ? QString() : m_page.folder() + name, image);
    }
}

void TZelkovaMainForm::drawPage(bool selectInComboBox3)
{
    fillCells();
    if (selectInComboBox3) {
        // An index of -1 clears the selection when the page's top index lies past the end of the
        // list.
        ComboBox3->setCurrentIndex(m_page.top() < ComboBox3->count() ? m_page.top() : -1);
    }
    Label1->setText(m_page.label());
    Label1->adjustSize();
}

void TZelkovaMainForm::dwgImageUp(bool upFlag)
{
    {
        const BusyGuard busy(g_ImgBusy);
        // Timer1Timer skips a tick while g_ImgBusy is set. Events are handled only after the
        // guard's block, every time, so a released button can stop the repeat.
        if (m_page.turn(upFlag)) {
            drawPage(true);
        }
    }
    keepAnswering(true);
}

void TZelkovaMainForm::SpeedButton3MouseDown()
{
    setStatus(QString());
    // The first page turns on the timer's first tick, not at once.
    CMDMODE = PageRepeat::Backward;
    Timer1->start();
}

void TZelkovaMainForm::SpeedButton3MouseUp()
{
    CMDMODE = PageRepeat::None;
    Timer1->stop();
}

void TZelkovaMainForm::SpeedButton4MouseDown()
{
    setStatus(QString());
    CMDMODE = PageRepeat::Forward;
    Timer1->start();
}

void TZelkovaMainForm::SpeedButton4MouseUp()
{
    CMDMODE = PageRepeat::None;
    Timer1->stop();
}

void TZelkovaMainForm::Timer1Timer()
{
    if (CMDMODE == PageRepeat::None) {
        return;
    }
    const bool forward = CMDMODE == PageRepeat::Forward;
    // noPage is asked again after the turn, so reaching the last page stops the repeat at once
    // rather than on the next tick.
    const auto noPage = [this, forward] {
        return forward ? m_page.noNextPage() : m_page.noPreviousPage();
    };
    // A tick that arrives through processEvents while a turn is still drawing is skipped.
    if (!noPage() && !g_ImgBusy) {
        dwgImageUp(forward);
    }
    if (noPage()) {
        CMDMODE = PageRepeat::None;
        Timer1->stop();
    }
}

void TZelkovaMainForm::ComboBox3Change()
{
    setStatus(QString());
    // The frame shape shows JumpFrameColour while the selection moves, and goes back to
    // FrameColour at the end.
    Shape1->setBrushColor(QColor(JumpFrameColour));
    const int k = ComboBox3->currentIndex();
    bool pointerMovedOntoCell = false;
    if (k >= 0) {
        // The cell that item k takes on its page: if CellsPerPage were 20, item 45 would be cell
        // 5.
        const int cell = k % CellsPerPage;
        for (int i = 0; i < CellsPerPage; ++i) {
            // Only the chosen cell is drawn flat; every other cell is raised.
            setBevel(PnlAry[static_cast<std::size_t>(i)], i != cell);
        }
        // The combo box's screen rectangle less one pixel on each side. When the pointer is not
        // inside it, the pointer moves to the centre of the chosen cell.
        const QRect box
            = QRect(ComboBox3->mapToGlobal(QPoint(0, 0)), ComboBox3->size()).adjusted(1, 1, -1, -1);
        if (!box.contains(QCursor::pos())) {
            const QFrame* panel = PnlAry[static_cast<std::size_t>(cell)];
            QCursor::setPos(panel->mapToGlobal(QPoint(panel->width() / 2, panel->height() / 2)));
            pointerMovedOntoCell = true;
        }
    }
    // Cells are redrawn only when showPageOf had to change the page, and ComboBox3 is not
    // reselected because it already holds k.
    if (k >= 0 && m_page.showPageOf(k)) {
        drawPage(false);
    }
    // The pointer now rests on the chosen cell, which was flattened above, so the cell's own
    // mouse-move handler no longer counts it as just entered: show the description here, as
    // entering the cell would have.
    if (pointerMovedOntoCell) {
        showCellDescription(static_cast<std::size_t>(k % CellsPerPage));
    }
    keepAnswering(true);
    Shape1->setBrushColor(QColor(FrameColour));
}

void TZelkovaMainForm::N11Click()
{
    N10->setTitle(texts::N10ClipCaption);
    g_ClipFlag = true;
    // Running ComboBox2Change again remakes the cells, whose pictures SetDwgImage draws by
    // g_ClipFlag.
    ComboBox2Change();
}

void TZelkovaMainForm::N12Click()
{
    N10->setTitle(texts::N10WholeCaption);
    g_ClipFlag = false;
    ComboBox2Change();
}

// Window size and version ----------------------------------------------------------------------

void TZelkovaMainForm::WidthWidth11Click(QSize change)
{
    // change is added to the present size, and setClientSize clamps the result.
    setClientSize(width() + change.width(), height() + change.height());
}

void TZelkovaMainForm::N5Click()
{
    showInformation(this, QString(), texts::VersionText);
}

// Insertion and conversion: their commands live in classes of their own, wired here.

void TZelkovaMainForm::Image1DblClick()
{
    CAD2Click(InsertionKind::FromSettings);
}

void TZelkovaMainForm::AntoCAD1Click(const QAction* target)
{
    CAD1->setTitle(targetCaption(target->text()));
}

void TZelkovaMainForm::N6Click()
{
    // Without a settings form the command does nothing.
    if (m_settingForm == nullptr) {
        return;
    }
    // A copy is edited, so a cancelled dialog leaves m_insertion and the LISP caption as they
    // were.
    InsertionSettings settings = m_insertion;
    if (m_settingForm->editSettings(*this, settings)) {
        m_insertion = settings;
        LISP1->setText(lispLoadCaptionAfterSettings(m_insertion.lspName));
    }
}

void TZelkovaMainForm::LISP1Click()
{
    showStatusMessage(
        this, messageOf(cadInserter().loadLisp(cadTargetCaption(), m_insertion.lspName, m_programFolder)));
}

void TZelkovaMainForm::DWGDXF1Click()
{
    // Without a chosen file the path is the folder's, which names no file and is reported so.
    const QString dwgPath = ComboBox3->currentText().isEmpty() ? currentFolderPath() : currentFilePath();
    const QString dxfPath = convertForViewing(dwgConversion(), odaFullName, dwgPath,
        ODAFileConverter2->isChecked(), this, [this](const QString& text) { setStatus(text); });
    // An empty path means no DXF was made. Only a non-empty path goes to the viewer, and only when
    // a viewer form exists.
    if (!dxfPath.isEmpty() && m_zoomerForm != nullptr) {
        handOffToViewer(*m_zoomerForm, dxfPath);
    }
}

void TZelkovaMainForm::CAD2Click(InsertionKind kind)
{
    // Page repeat stops first, so a held page button cannot turn pages while a drawing is
    // inserted.
    stopPageRepeat();
    showStatusMessage(this,
        messageOf(cadInserter().insertDrawing(cadTargetCaption(), kind, m_insertion, currentFilePath())));
}

void TZelkovaMainForm::ODAFileConverter1Click()
{
    const QString chosen = chooseConverterProgram(this, odaFullName);
    // A cancelled choice returns an empty string and keeps the old path; a chosen path is stored
    // with native separators.
    if (!chosen.isEmpty()) {
        odaFullName = QDir::toNativeSeparators(chosen);
    }
}

void TZelkovaMainForm::ODAFileConverter2Click()
{
    // The item is checkable: the menu has already flipped its check mark.
}

} // namespace zelkova
