/*
 * The main window of the library browser: three lists pick a top folder, a subfolder and a
 * drawing, and a grid of CellsPerPage preview cells shows one page of the drawings in the chosen
 * folder. The lists hold the shared state: dxfNameSL names the folder's drawings, g_dxfPath is
 * their folder, g_dxfTop is the index of the first name on the shown page, and g_ImgUpNG and
 * g_ImgDnNG block turning forward and back. Two press-and-hold buttons turn pages through Timer1,
 * and a context menu sets the clip mode, the converter, the CAD target, insertion, search,
 * descriptions and the window size. The constructor builds the controls, the menu and the grid
 * before reading settings, and the destructor writes the settings and deletes the DXF files this
 * run converted. Long folder scans call keepAnswering so the window keeps handling events.
 */
#include "app/zelkova_main_form.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/cad_insertion.h"
#include "app/dwg_conversion.h"
#include "app/folder_scan.h"
#include "app/library_rules.h"
#include "app/main_form_texts.h"
#include "app/marimo_setting_form.h"
#include "app/program_folder.h"
#include "app/window_fonts.h"
#include "browser/search/search_window.h"
#include "platform/base/screen_color.h"
#include "platform/widgets/busy_guard.h"
#include "platform/widgets/display_scale.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/stay_on_top.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// Client size at 96 dpi; scaled() turns it into pixels for the display scale.
constexpr int DesignWidth = 274;
constexpr int DesignHeight = 316;
constexpr int DesignCellSize = 45; ///< Panel1 at design time
// Rows each list shows before it scrolls; dropDownWidthOf also uses it to decide whether a scroll
// bar takes width.
constexpr int VisibleRows = 16;
constexpr int EventIntervalMs = 15; ///< long loops process events at least this often
// Upper bound for setClientSize, so a stored size or repeated growth from the menu cannot ask for
// a huge window.
constexpr int LargestWindowLength = 16384;
// Shape1 rests in aqua and turns yellow while ComboBox3Change works.
const QColor Aqua(0, 255, 255);
const QColor Yellow(255, 255, 0);

QChar pathSeparator()
{
    // A backslash on Windows and a slash elsewhere; every path joined from the list texts uses it.
    return QDir::separator();
}

bool hasBevel(const QFrame* panel)
{
    // setBevel gives a frame only when raising, so any frame at all means raised and no frame
    // means flat.
    return panel->frameShape() != QFrame::NoFrame;
}

void setBevel(QFrame* panel, bool raised)
{
    // Nothing changes when the panel is already in the wanted state, which avoids needless frame
    // changes on every mouse move.
    if (hasBevel(panel) == raised) {
        return;
    }
    if (raised) {
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Raised);
    } else {
        panel->setFrameShape(QFrame::NoFrame);
    }
}

QImage blackPicture(QSize size)
{
    // expandedTo keeps the image at least 1 by 1, so a cell whose inner size comes out as zero or
    // less still gets a valid picture.
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

// The separator the user's locale puts between the parts of a short date or time.
QChar localeSeparator(const QString& format, QChar fallback)
{
    // The first character that is not a letter, a space or a quote is taken: "dd/MM/yyyy" gives
    // '/', "HH:mm" gives ':', while "d MMMM yyyy" has none and gives the fallback.
    for (const QChar c : format) {
        if (!c.isLetter() && !c.isSpace() && c != u'\'') {
            return c;
        }
    }
    return fallback;
}

QString fileNamePart(const QString& path)
{
    // lastIndexOf gives -1 when a separator is absent, so with neither one the slice starts at 0
    // and the whole text comes back; "C:\lisp\a.lsp" gives "a.lsp".
    const qsizetype at = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.sliced(at + 1);
}

QString chooseFolder(QWidget* parent, const QString& caption)
{
    // Returns an empty string when the dialog is cancelled, which Button2Click treats as no
    // choice.
    return QFileDialog::getExistingDirectory(parent, caption, QString(), QFileDialog::ShowDirsOnly);
}

} // namespace

// DwgCellImage ---------------------------------------------------------------------------------

DwgCellImage::DwgCellImage(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers the whole rectangle with black or the picture, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // With tracking on, mouseMoved fires without a button held, which drives the hover highlight
    // and description.
    setMouseTracking(true);
}

void DwgCellImage::setPicture(const QImage& picture)
{
    // The picture is stored and a repaint is scheduled rather than drawn at once.
    m_picture = picture;
    update();
}

void DwgCellImage::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // drawImage stretches the picture to the widget, so a picture made for another size is scaled
    // to fit.
    painter.drawImage(rect(), m_picture);
}

void DwgCellImage::mouseMoveEvent(QMouseEvent* event)
{
    // The signal goes out before the base handler so the form reacts to every move over the cell.
    emit mouseMoved();
    QWidget::mouseMoveEvent(event);
}

void DwgCellImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    emit doubleClicked();
    QWidget::mouseDoubleClickEvent(event);
}

// DropDownComboBox -----------------------------------------------------------------------------

DropDownComboBox::DropDownComboBox(QWidget* parent)
    : QComboBox(parent)
{
}

// The signal comes first so its slot, ComboBox1DropDown, can store the wanted width before Qt
// opens and sizes the popup.
void DropDownComboBox::showPopup()
{
    emit dropDown();
    QComboBox::showPopup();
    QWidget* popup = view()->window();
    // After Qt has sized the popup it is only ever widened, never narrowed, and only when the view
    // sits in a window other than the box itself.
    if (popup != this && popup->width() < m_dropDownWidth) {
        popup->resize(m_dropDownWidth, popup->height());
    }
}

// TZelkovaMainForm -----------------------------------------------------------------------------

TZelkovaMainForm::TZelkovaMainForm(QWidget* parent)
    : QWidget(parent,
        Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_programFolder(programFolder())
    , m_folderChooser(&chooseFolder)
{
    // Object names throughout are the ones the handlers and settings code look for.
    setObjectName(u"ZelkovaMainForm"_s);
    // Started before FormCreate because keepAnswering measures from it during the first folder
    // scan.
    m_sinceEvents.start();
    // All building, settings reading and the first scan happen here, so the window is fully filled
    // when the constructor returns.
    FormCreate();
}

TZelkovaMainForm::~TZelkovaMainForm()
{
    // Settings, the top folder list and the removal of converted files all happen at destruction,
    // not at close.
    FormDestroy();
}

void TZelkovaMainForm::closeEvent(QCloseEvent* event)
{
    // A running conversion is stopped before the window closes; the check avoids creating a
    // conversion object just to abort it.
    if (m_dwgConversion != nullptr) {
        m_dwgConversion->abort();
    }
    QWidget::closeEvent(event);
}

int TZelkovaMainForm::scaled(int pixelsAt96Dpi) const
{
    // Depends on g_DisplayScale, which FormCreate sets before any control is built.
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
    // The folder is built from the texts of the first two lists, so it follows whatever they
    // currently show.
    return folderPathOf(ComboBox1->currentText(), ComboBox2->currentText(), pathSeparator());
}

QString TZelkovaMainForm::currentFilePath() const
{
    // Adds the third list's text to the folder, giving the chosen drawing's path.
    return filePathOf(
        ComboBox1->currentText(), ComboBox2->currentText(), ComboBox3->currentText(), pathSeparator());
}

// Gathers the form's insertion fields into one value for insertDrawing and the settings dialog.
InsertionSettings TZelkovaMainForm::insertionSettings() const
{
    InsertionSettings settings;
    settings.lspName = lspName;
    settings.funcName1 = funcName1;
    settings.funcName2 = funcName2;
    settings.cutFlag = cutFlag;
    settings.repeatFlag = repeatFlag;
    settings.expFlag = expFlag;
    settings.purgeFlag = purgeFlag;
    settings.useLspFlag = useLspFlag;
    settings.useFunc1Flag = useFunc1Flag;
    settings.useFunc2Flag = useFunc2Flag;
    return settings;
}

void TZelkovaMainForm::setInsertionSettings(const InsertionSettings& settings)
{
    // The reverse of insertionSettings; N6Click applies it only after the dialog is accepted.
    lspName = settings.lspName;
    funcName1 = settings.funcName1;
    funcName2 = settings.funcName2;
    cutFlag = settings.cutFlag;
    repeatFlag = settings.repeatFlag;
    expFlag = settings.expFlag;
    purgeFlag = settings.purgeFlag;
    useLspFlag = settings.useLspFlag;
    useFunc1Flag = settings.useFunc1Flag;
    useFunc2Flag = settings.useFunc2Flag;
}

QString TZelkovaMainForm::cadTargetCaption() const
{
    // The CAD submenu's title doubles as the chosen target: AntoCAD1Click sets it and the settings
    // keep it.
    return CAD1->title();
}

void TZelkovaMainForm::stopPageRepeat()
{
    // Mode 0 makes further timer ticks do nothing, and the interval goes back to its starting 100
    // ms.
    CMDMODE = 0;
    Timer1->setInterval(100);
    Timer1->stop();
}

CadInserter& TZelkovaMainForm::cadInserter()
{
    // Created on first use unless setCadInserter placed one before.
    if (m_cadInserter == nullptr) {
        m_cadInserter = std::make_unique<CadInserter>();
    }
    return *m_cadInserter;
}

void TZelkovaMainForm::setCadInserter(std::unique_ptr<CadInserter> inserter)
{
    m_cadInserter = std::move(inserter);
}

DwgConversion& TZelkovaMainForm::dwgConversion()
{
    if (m_dwgConversion == nullptr) {
        // Built with the program folder on the first conversion; closeEvent and FormDestroy test
        // for null rather than create it.
        m_dwgConversion = std::make_unique<DwgConversion>(m_programFolder);
    }
    return *m_dwgConversion;
}

// Creation and destruction ---------------------------------------------------------------------

void TZelkovaMainForm::FormCreate()
{
    // 1. and 2.
    dxfNameSL.clear();
    // Paging starts empty with both turns allowed until a folder is scanned.
    g_dxfTop = 0;
    g_ImgUpNG = false;
    g_ImgDnNG = false;
    g_dxfExt = texts::DwgExtension;
    g_dxfPath.clear();
    // The display scale must be known before buildControls, since every scaled size reads it.
    g_DisplayScale = DisplayScalePercent();
    buildControls();
    buildMenu();
    setStatus(QString());
    // Measured from the width buildControls gave the window; setFolderCaption shortens titles to
    // it.
    g_CaptionWidth = captionWidthOf(width(), g_DisplayScale);
    // 3.
    buildGrid();
    // 4.
    readSettings();
    // 5. and 6.
    loadTopDirs();
    // The stored top folder is selected when it is in the list, else the first one, and both list
    // handlers then run as if the user had chosen.
    if (ComboBox1->count() > 0) {
        const int stored
            = m_storedTopDir.isEmpty() ? -1 : ComboBox1->findText(m_storedTopDir, Qt::MatchExactly);
        ComboBox1->setCurrentIndex(stored >= 0 ? stored : 0);
        ComboBox1Change();
        ComboBox2Change();
    }
    // With no usable list of top folders, the program folder becomes the only entry, and it is
    // saved with the list at exit when the list file is writable.
    if (ComboBox1->count() == 0) {
        ComboBox1->addItem(m_programFolder);
        ComboBox1->setCurrentIndex(0);
        ComboBox1Change();
        ComboBox2Change();
    }
    // 7.
    setStayOnTop(*this, true);
    // Lets pending events run, such as the painting of the first page, before construction ends.
    QCoreApplication::processEvents();
}

void TZelkovaMainForm::FormDestroy()
{
    // The repeat timer is stopped first so no page turn starts while the form is torn down.
    stopPageRepeat();
    saveTopDirs();
    dxfNameSL.clear();
    // Written while the widgets still exist, since it reads the window geometry, the lists and the
    // menu.
    writeSettings();
    // Only the drawings this run's conversions wrote: other DXF files in the folder are the
    // user's own.
    for (const QString& path : std::as_const(m_convertedDxfFiles)) {
        // Only files ending in .dxf are deleted, whatever else the conversions reported.
        if (hasExtension(path, u".dxf"_s)) {
            QFile::remove(path);
        }
    }
    m_convertedDxfFiles.clear();
    // The conversions' own folders of those files.
    if (m_dwgConversion != nullptr) {
        // Removes what the conversion object itself created, after the files above.
        m_dwgConversion->removeCreatedFiles();
    }
}

void TZelkovaMainForm::setClientSize(int width, int height)
{
    // A fixed size means the user cannot drag the border; only settings and the size menu change
    // it, kept between 1 and LargestWindowLength, so shrinking a width of 1 leaves it at 1.
    setFixedSize(std::clamp(width, 1, LargestWindowLength), std::clamp(height, 1, LargestWindowLength));
}

void TZelkovaMainForm::buildControls()
{
    setWindowTitle(texts::AppCaption);
    // Fonts are scaled like every other length.
    setFont(uiFont(11, g_DisplayScale));
    setClientSize(scaled(DesignWidth), scaled(DesignHeight));
    const QFont listFont = uiFont(12, g_DisplayScale);

    // Panel101 holds the lists at a fixed 66 height, Panel102 takes all the remaining height for
    // the grid, and Panel103 holds the status line at a fixed 23.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel101 = new QWidget(this);
    Panel101->setObjectName(u"Panel101"_s);
    Panel101->setFixedHeight(scaled(66));
    layout->addWidget(Panel101);

    // Boxes are placed at absolute scaled positions inside Panel101, which has no layout; each
    // box's drop-down is routed to one shared width handler with that box as sender.
    const auto makeComboBox = [&](const QString& name, int x, int y) {
        auto* box = new DropDownComboBox(Panel101);
        box->setObjectName(name);
        box->setEditable(false);
        box->setMaxVisibleItems(VisibleRows);
        box->setFont(listFont);
        box->setGeometry(scaled(x), scaled(y), scaled(200), scaled(20));
        connect(box, &DropDownComboBox::dropDown, this, [this, box] { ComboBox1DropDown(box); });
        return box;
    };
    ComboBox1 = makeComboBox(u"ComboBox1"_s, 0, 1);
    ComboBox2 = makeComboBox(u"ComboBox2"_s, 1, 22);
    ComboBox3 = makeComboBox(u"ComboBox3"_s, 1, 43);
    // activated fires only on a user's choice, not on setCurrentIndex, so code that changes a list
    // calls the handler itself.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    connect(ComboBox2, &QComboBox::activated, this, [this] { ComboBox2Change(); });
    connect(ComboBox3, &QComboBox::activated, this, [this] { ComboBox3Change(); });

    auto* add = new QPushButton(texts::Button2Caption, Panel101);
    add->setObjectName(u"Button2"_s);
    add->setGeometry(scaled(202), scaled(0), scaled(35), scaled(25));
    connect(add, &QPushButton::clicked, this, &TZelkovaMainForm::Button2Click);
    Button2 = add;
    auto* remove = new QPushButton(texts::Button3Caption, Panel101);
    remove->setObjectName(u"Button3"_s);
    remove->setGeometry(scaled(237), scaled(0), scaled(35), scaled(25));
    connect(remove, &QPushButton::clicked, this, &TZelkovaMainForm::Button3Click);
    Button3 = remove;

    Label1 = new QLabel(Panel101);
    Label1->setObjectName(u"Label1"_s);
    // The page label is sized to its text with adjustSize wherever its text is set.
    Label1->move(scaled(214), scaled(27));

    const auto makeSpeedButton = [&](const QString& name, const QString& caption, int x) {
        auto* button = new QToolButton(Panel101);
        button->setObjectName(name);
        button->setText(caption);
        // Taking no focus keeps keyboard focus in the lists while a page button is held.
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(scaled(x), scaled(43), scaled(35), scaled(22));
        return button;
    };
    SpeedButton3 = makeSpeedButton(u"SpeedButton3"_s, texts::SpeedButton3Caption, 202);
    SpeedButton4 = makeSpeedButton(u"SpeedButton4"_s, texts::SpeedButton4Caption, 237);
    // Press starts the repeat timer and release stops it, so holding a button keeps turning pages.
    connect(SpeedButton3, &QToolButton::pressed, this, &TZelkovaMainForm::SpeedButton3MouseDown);
    connect(SpeedButton3, &QToolButton::released, this, &TZelkovaMainForm::SpeedButton3MouseUp);
    connect(SpeedButton4, &QToolButton::pressed, this, &TZelkovaMainForm::SpeedButton4MouseDown);
    connect(SpeedButton4, &QToolButton::released, this, &TZelkovaMainForm::SpeedButton4MouseUp);

    Panel102 = new QWidget(this);
    Panel102->setObjectName(u"Panel102"_s);
    // The filter keeps Shape1 covering Panel102 whenever the panel is resized.
    Panel102->installEventFilter(this);
    layout->addWidget(Panel102, 1);
    // A coloured shape behind the cells; eventFilter keeps it lowered under them.
    Shape1 = new ShapeWidget(Panel102);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setBrushColor(Aqua);
    Shape1->setPenColor(Aqua);

    Panel103 = new QWidget(this);
    Panel103->setObjectName(u"Panel103"_s);
    Panel103->setFixedHeight(scaled(23));
    layout->addWidget(Panel103);
    auto* statusLayout = new QVBoxLayout(Panel103);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch pushes the status line to the bottom of its panel.
    statusLayout->addStretch(1);
    Edit1 = new QLineEdit(Panel103);
    Edit1->setObjectName(u"Edit1"_s);
    // Status only: it cannot be edited, focused or given a context menu.
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setFont(listFont);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    statusLayout->addWidget(Edit1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Ticks every 100 ms while a page button is held; stopPageRepeat restores this interval.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TZelkovaMainForm::Timer1Timer);
}

void TZelkovaMainForm::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(u"PopupMenu1"_s);
    const auto item = [this](QMenu* menu, const QString& name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        return action;
    };
    const auto submenu = [](QMenu* menu, const QString& name, const QString& caption) {
        QMenu* sub = menu->addMenu(caption);
        sub->setObjectName(name);
        // The submenu's action gets the same name, so either can be found by it.
        sub->menuAction()->setObjectName(name);
        return sub;
    };
    const auto separator = [](QMenu* menu, const QString& name) {
        menu->addSeparator()->setObjectName(name);
    };

    N10 = submenu(PopupMenu1, u"N10"_s, texts::N10ClipCaption);
    N11 = item(N10, u"N11"_s, texts::N11Caption);
    N12 = item(N10, u"N12"_s, texts::N12Caption);
    separator(PopupMenu1, u"N13"_s);
    ODAFileConverter1 = item(PopupMenu1, u"ODAFileConverter1"_s, texts::ODAFileConverter1Caption);
    ODAFileConverter2 = item(PopupMenu1, u"ODAFileConverter2"_s, texts::ODAFileConverter2Caption);
    // Its check mark is read on each conversion and saved at exit.
    ODAFileConverter2->setCheckable(true);
    separator(PopupMenu1, u"N1"_s);
    CAD1 = submenu(PopupMenu1, u"CAD1"_s, texts::CAD1Caption);
    AntoCAD1 = item(CAD1, u"AntoCAD1"_s, texts::AutoCADCaption);
    BricsCAD1 = item(CAD1, u"BricsCAD1"_s, texts::BricsCADCaption);
    IJCAD1 = item(CAD1, u"IJCAD1"_s, texts::IJCADCaption);
    N6 = item(PopupMenu1, u"N6"_s, texts::N6Caption);
    separator(PopupMenu1, u"N9"_s);
    N8 = item(PopupMenu1, u"N8"_s, texts::N8Caption);
    separator(PopupMenu1, u"N15"_s);
    LibrarySearch1 = item(PopupMenu1, u"LibrarySearch1"_s, texts::LibrarySearch1Caption);
    // Ctrl+F works in the window as well as in the menu.
    LibrarySearch1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    LibrarySearch1->setShortcutContext(Qt::WindowShortcut);
    // Added to the window too, since a shortcut on an action that sits only in a closed menu would
    // not fire.
    addAction(LibrarySearch1);
    separator(PopupMenu1, u"N7"_s);
    LISP1 = item(PopupMenu1, u"LISP1"_s, texts::LISP1Caption);
    separator(PopupMenu1, u"N2"_s);
    DWGDXF1 = item(PopupMenu1, u"DWGDXF1"_s, texts::DWGDXF1Caption);
    separator(PopupMenu1, u"N3"_s);
    CAD2 = item(PopupMenu1, u"CAD2"_s, texts::CAD2Caption);
    CAD3 = item(PopupMenu1, u"CAD3"_s, texts::CAD3Caption);
    CAD4 = item(PopupMenu1, u"CAD4"_s, texts::CAD4Caption);
    separator(PopupMenu1, u"N4"_s);
    N14 = submenu(PopupMenu1, u"N14"_s, texts::N14Caption);
    WidthWidth11 = item(N14, u"WidthWidth11"_s, texts::WidthWidth11Caption);
    WidthWidth12 = item(N14, u"WidthWidth12"_s, texts::WidthWidth12Caption);
    HeightHeight11 = item(N14, u"HeightHeight11"_s, texts::HeightHeight11Caption);
    HeightHeight12 = item(N14, u"HeightHeight12"_s, texts::HeightHeight12Caption);
    N5 = item(PopupMenu1, u"N5"_s, texts::N5Caption);

    connect(N11, &QAction::triggered, this, &TZelkovaMainForm::N11Click);
    connect(N12, &QAction::triggered, this, &TZelkovaMainForm::N12Click);
    connect(ODAFileConverter1, &QAction::triggered, this, &TZelkovaMainForm::ODAFileConverter1Click);
    connect(ODAFileConverter2, &QAction::triggered, this, &TZelkovaMainForm::ODAFileConverter2Click);
    // The three CAD targets share one handler, which takes the target from the triggered action's
    // text.
    for (QAction* target : {AntoCAD1, BricsCAD1, IJCAD1}) {
        connect(target, &QAction::triggered, this, [this, target] { AntoCAD1Click(target); });
    }
    connect(N6, &QAction::triggered, this, &TZelkovaMainForm::N6Click);
    connect(N8, &QAction::triggered, this, &TZelkovaMainForm::N8Click);
    connect(LibrarySearch1, &QAction::triggered, this, &TZelkovaMainForm::LibrarySearch1Click);
    connect(LISP1, &QAction::triggered, this, &TZelkovaMainForm::LISP1Click);
    connect(DWGDXF1, &QAction::triggered, this, &TZelkovaMainForm::DWGDXF1Click);
    // The three insertion items share CAD2Click, which maps the item's object name to an insertion
    // kind.
    for (QAction* insert : {CAD2, CAD3, CAD4}) {
        connect(insert, &QAction::triggered, this, [this, insert] { CAD2Click(insert); });
    }
    // The four size items share WidthWidth11Click, which tells them apart by object name, so those
    // names must stay as set above.
    for (QAction* size : {WidthWidth11, WidthWidth12, HeightHeight11, HeightHeight12}) {
        connect(size, &QAction::triggered, this, [this, size] { WidthWidth11Click(size); });
    }
    connect(N5, &QAction::triggered, this, &TZelkovaMainForm::N5Click);
}

void TZelkovaMainForm::buildGrid()
{
    // Cells are square, 45 at 96 dpi scaled like the rest.
    m_cellSize = QSize(scaled(DesignCellSize), scaled(DesignCellSize));
    const int w = m_cellSize.width();
    const int h = m_cellSize.height();
    for (int i = 0; i < CellsPerPage; ++i) {
        auto* panel = new QFrame(Panel102);
        // Names run from "Panel1" and "Image1" upward; Image1MouseMove reads the cell number back
        // from the image's name.
        panel->setObjectName(u"Panel"_s + QString::number(i + 1));
        // Cells fill rows of GridColumns from the top left with a 2 pixel margin: cell GridColumns
        // + 1 sits in the second row and second column at x = w + 2, y = h + 2.
        panel->setGeometry(i % GridColumns * w + 2, i / GridColumns * h + 2, w, h);
        setBevel(panel, true);
        panel->setLineWidth(1);
        auto* image = new DwgCellImage(panel);
        image->setObjectName(u"Image"_s + QString::number(i + 1));
        // The image sits 1 pixel inside the frame on each side, matching the frame's 1 pixel line.
        image->setGeometry(1, 1, w - 2, h - 2);
        image->setPicture(blackPicture(image->size()));
        connect(image, &DwgCellImage::mouseMoved, this, [this, image] { Image1MouseMove(image); });
        connect(image, &DwgCellImage::doubleClicked, this, [this, image] { Image1DblClick(image); });
        // Both arrays index cells from 0 in page order.
        PnlAry[static_cast<std::size_t>(i)] = panel;
        ImgAry[static_cast<std::size_t>(i)] = image;
    }
}

bool TZelkovaMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel102 && event->type() == QEvent::Resize) {
        // Shape1 fills the whole panel and is kept under the cells after each resize.
        Shape1->setGeometry(Panel102->rect());
        Shape1->lower();
    }
    // The event is not consumed, so Panel102 still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void TZelkovaMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click anywhere in the window opens the menu at the pointer.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

// Settings -------------------------------------------------------------------------------------

void TZelkovaMainForm::readSettings()
{
    // A missing file gives a value or an error from IniFile; either way the defaults below still
    // apply.
    auto loaded = IniFile::load(settingsFilePath());
    if (loaded) {
        m_settings = std::move(*loaded);
    } else {
        // A settings file that exists but cannot be read is left alone at exit.
        m_settingsReadable = false;
        m_settings = IniFile();
    }
    const IniFile& ini = m_settings;
    // Width and height are set one at a time, each keeping the other's current value; the current
    // size is the default.
    setClientSize(ini.readInteger(u"Form", u"Width", width()), height());
    setClientSize(width(), ini.readInteger(u"Form", u"Height", height()));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the window's own size stands in for the screen when centring.
    const QSize screenSize = screen != nullptr ? screen->geometry().size() : QSize(width(), height());
    // With no stored position the window is centred on the primary screen.
    const int left = ini.readInteger(u"Form", u"Left", centredPosition(screenSize.width(), width()));
    move(left, y());
    const int top = ini.readInteger(u"Form", u"Top", centredPosition(screenSize.height(), height()));
    move(x(), top);
    odaFullName = ini.readString(u"ODA", u"FullName", QString());
    // The stored top folder defaults to the program folder; FormCreate selects it if it is listed.
    m_storedTopDir = ini.readString(u"DWG", u"topDir", m_programFolder);
    ODAFileConverter2->setChecked(ini.readBool(u"ODA", u"dispFlag", false));
    CAD1->setTitle(ini.readString(u"CAD", u"target", texts::DefaultTarget));
    // An empty stored name falls back to its default, so a blank entry cannot clear a LISP or
    // function name.
    const auto readName = [&ini](QStringView key, const QString& defaultValue) {
        const QString value = ini.readString(u"Cad", key, defaultValue);
        return value.isEmpty() ? defaultValue : value;
    };
    lspName = readName(u"lspName", texts::DefaultLspName);
    // The menu item shows only the file name of the LISP path.
    LISP1->setText(texts::LISP1LoadPrefix + fileNamePart(lspName));
    funcName1 = readName(u"funcName1", texts::DefaultFuncName1);
    funcName2 = readName(u"funcName2", texts::DefaultFuncName2);
    cutFlag = ini.readBool(u"Cad", u"cut", true);
    repeatFlag = ini.readBool(u"Cad", u"repeat", true);
    expFlag = ini.readBool(u"Cad", u"explode", false);
    purgeFlag = ini.readBool(u"Cad", u"purge", false);
    useLspFlag = ini.readBool(u"Cad", u"useLsp", true);
    useFunc1Flag = ini.readBool(u"Cad", u"useFunc1", false);
    useFunc2Flag = ini.readBool(u"Cad", u"useFunc2", true);
    // Clip mode is on by default, and N10's title shows the current mode.
    g_ClipFlag = ini.readBool(u"Image", u"Clip", true);
    N10->setTitle(g_ClipFlag ? texts::N10ClipCaption : texts::N10WholeCaption);
}

void TZelkovaMainForm::writeSettings()
{
    IniFile& ini = m_settings;
    ini.writeInteger(u"Form", u"Width", width());
    ini.writeInteger(u"Form", u"Height", height());
    ini.writeInteger(u"Form", u"Left", x());
    ini.writeInteger(u"Form", u"Top", y());
    ini.writeString(u"ODA", u"FullName", odaFullName);
    // The top folder shown now is stored and becomes m_storedTopDir on the next start.
    ini.writeString(u"DWG", u"topDir", ComboBox1->currentText());
    ini.writeBool(u"ODA", u"dispFlag", ODAFileConverter2->isChecked());
    ini.writeString(u"CAD", u"target", CAD1->title());
    ini.writeString(u"Cad", u"lspName", lspName);
    ini.writeString(u"Cad", u"funcName1", funcName1);
    ini.writeString(u"Cad", u"funcName2", funcName2);
    ini.writeBool(u"Cad", u"cut", cutFlag);
    ini.writeBool(u"Cad", u"repeat", repeatFlag);
    ini.writeBool(u"Cad", u"explode", expFlag);
    ini.writeBool(u"Cad", u"purge", purgeFlag);
    ini.writeBool(u"Cad", u"useLsp", useLspFlag);
    ini.writeBool(u"Cad", u"useFunc1", useFunc1Flag);
    ini.writeBool(u"Cad", u"useFunc2", useFunc2Flag);
    ini.writeBool(u"Image", u"Clip", g_ClipFlag);
    if (m_settingsReadable) {
        ini.save(settingsFilePath());
    }
}

void TZelkovaMainForm::loadTopDirs()
{
    const QString path = topDirsFilePath();
    auto content = readTextFile(path);
    // When reading fails, the list is written back at exit only if the file was simply missing;
    // any other error leaves the file untouched.
    if (!content) {
        m_topDirsReadable = content.error().code == FileError::Code::NotFound;
        return;
    }
    // The file's format is kept so saving writes it the same way.
    m_topDirsFormat = content->format;
    QStringList folders;
    for (const QString& line : std::as_const(content->lines)) {
        // A blank line names no folder; as a top folder it would stand for the root.
        if (!line.trimmed().isEmpty()) {
            folders.append(line);
        }
    }
    // Sorted as list items, the same order Button2Click keeps when it inserts.
    sortAsListItems(folders);
    ComboBox1->addItems(folders);
}

void TZelkovaMainForm::saveTopDirs()
{
    // Set false by loadTopDirs when the file exists but could not be read.
    if (!m_topDirsReadable) {
        return;
    }
    QStringList folders;
    // Every entry in the list's current order is written, including the program folder added when
    // the list was empty.
    for (int i = 0; i < ComboBox1->count(); ++i) {
        folders.append(ComboBox1->itemText(i));
    }
    writeTextFile(topDirsFilePath(), folders, m_topDirsFormat);
}

// Helpers --------------------------------------------------------------------------------------

void TZelkovaMainForm::setStatus(const QString& text)
{
    Edit1->setText(text);
}

void TZelkovaMainForm::keepAnswering(bool always)
{
    // Events run when asked for or once 15 ms have passed, so long scans stay responsive without
    // handling events after every file.
    if (always || m_sinceEvents.elapsed() >= EventIntervalMs) {
        QCoreApplication::processEvents();
        m_sinceEvents.restart();
    }
}

void TZelkovaMainForm::LibrarySearch1Click()
{
    // Made once and kept as a child of the window; its preview function reads m_cellSize and
    // g_ClipFlag at each call, so it follows later clip changes.
    if (m_searchWindow == nullptr) {
        m_searchWindow = new SearchWindow(
            m_programFolder,
            [this](const QString& path) {
                return cellPictureForFile(path, m_cellSize, ScreenColor(0), g_ClipFlag);
            },
            m_cellSize, this);
        // A chosen hit selects that drawing through the three lists.
        connect(m_searchWindow, &SearchWindow::drawingChosen, this, &TZelkovaMainForm::showSearchHit);
    }
    // The current top folders are handed over at every opening, so added or removed folders are
    // searched.
    QStringList topFolders;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        topFolders.append(ComboBox1->itemText(i));
    }
    m_searchWindow->showAndRefresh(topFolders);
}

void TZelkovaMainForm::showSearchHit(const SearchHit& hit)
{
    // The lists are changed as the user would change them, so that each runs its usual handler;
    // a list already showing the wanted item is not scanned again.
    const int top = ComboBox1->findText(hit.topFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A top folder no longer in the list stops the jump.
    if (top < 0) {
        return;
    }
    // The top folder is rescanned only when it is not the one shown or its subfolder list lacks
    // the hit's subfolder.
    if (ComboBox1->currentIndex() != top || ComboBox2->findText(hit.subFolder, Qt::MatchExactly) < 0) {
        ComboBox1->setCurrentIndex(top);
        ComboBox1Change();
    }
    const int sub = ComboBox2->findText(hit.subFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (sub < 0) {
        return;
    }
    // Same test one level down: the subfolder is reloaded only if it is not shown or lacks the
    // file.
    if (ComboBox2->currentIndex() != sub || ComboBox3->findText(hit.name, Qt::MatchExactly) < 0) {
        ComboBox2->setCurrentIndex(sub);
        ComboBox2Change();
    }
    const int file = ComboBox3->findText(hit.name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (file < 0) {
        return;
    }
    // Selecting the file by hand and running ComboBox3Change moves to its page and highlights its
    // cell.
    ComboBox3->setCurrentIndex(file);
    ComboBox3Change();
}

void TZelkovaMainForm::SetDwgImage(const QString& fileName, DwgCellImage* image)
{
    // An empty name gives a black cell; otherwise the drawing is drawn at the cell's size in the
    // current clip mode.
    image->setPicture(fileName.isEmpty()
            ? blackPicture(image->size())
            : cellPictureForFile(fileName, image->size(), ScreenColor(0), g_ClipFlag));
}

void TZelkovaMainForm::clearGrid()
{
    for (DwgCellImage* image : ImgAry) {
        // Clearing the hints makes the mouse handler treat every cell as empty.
        image->setHint(QString());
        image->setPicture(blackPicture(image->size()));
    }
}

void TZelkovaMainForm::setFolderCaption(const QString& folder)
{
    const QString caption = folderCaptionOf(ComboBox1->currentText(), folder, pathSeparator());
    const QFontMetrics metrics(font());
    // The title is shortened to fit g_CaptionWidth as measured in the window's font.
    setWindowTitle(ShortenText(
        caption, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); },
        g_CaptionWidth));
}

void TZelkovaMainForm::openInEditor(const QString& path)
{
    // The ZELKOVA_EDITOR environment variable names a program started detached on the file;
    // without it the desktop's default application opens it.
    const QString editor = qEnvironmentVariable("ZELKOVA_EDITOR");
    if (!editor.isEmpty()) {
        QProcess::startDetached(editor, {path});
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Folder navigation ----------------------------------------------------------------------------

void TZelkovaMainForm::ComboBox1Change()
{
    // Choosing a top folder empties both lower lists, the name list and the grid, and blocks page
    // turns until a page is drawn.
    setStatus(QString());
    ComboBox2->clear();
    ComboBox3->clear();
    dxfNameSL.clear();
    g_dxfTop = 0;
    g_ImgUpNG = true;
    g_ImgDnNG = true;
    clearGrid();
    if (ComboBox1->count() == 0) {
        return;
    }
    const QString top = ComboBox1->currentText();
    // The trailing separator lets names be appended directly.
    const QString folder = top + pathSeparator();

    const auto answering = [this](qint64) {
        keepAnswering();
    };
    // A top folder that cannot be listed, such as one removed since it was added, is reported and
    // the lists stay empty.
    const auto topFiles = listFilesWithExtension(folder, g_dxfExt, answering);
    if (!topFiles) {
        messageBoxes().show(
            {this, QString(), folder + u'\n' + texts::MissingFolder, MessageIcon::Critical, false});
        return;
    }
    const qsizetype n = topFiles->size();
    if (n > 0) {
        QStringList names = *topFiles;
        for (qsizetype k = 1; k <= n; ++k) {
            // Only the status text is updated here, at most every 15 ms and always on the last
            // step, with k out of n.
            if (k == n || m_sinceEvents.elapsed() >= EventIntervalMs) {
                setStatus(pageLabelOf(static_cast<int>(k), static_cast<int>(n)));
                keepAnswering();
            }
        }
        sortAsListItems(names);
        ComboBox3->addItems(names);
        // "." stands for the top folder itself when it holds drawings.
        ComboBox2->addItem(u"."_s);
    }

    setStatus(texts::FolderSearching);
    keepAnswering(true);
    // The whole tree below the top folder is scanned; filledFolders lists those that hold
    // drawings.
    const FolderScan scan = scanFolderTree(folder, g_dxfExt, pathSeparator(), answering);
    const qsizetype m = scan.folders.size();
    for (qsizetype k = 1; k <= m; ++k) {
        if (k == m || m_sinceEvents.elapsed() >= EventIntervalMs) {
            setStatus(pageLabelOf(static_cast<int>(k), static_cast<int>(m)));
            keepAnswering();
        }
    }
    // Found subfolders are merged with any "." entry and the whole list is sorted once.
    if (!scan.filledFolders.isEmpty()) {
        QStringList items;
        for (int i = 0; i < ComboBox2->count(); ++i) {
            items.append(ComboBox2->itemText(i));
        }
        items += scan.filledFolders;
        sortAsListItems(items);
        ComboBox2->clear();
        ComboBox2->addItems(items);
    }

    // With any subfolder entry, the first is chosen and ComboBox2Change fills the grid, so the
    // rest below is skipped.
    if (ComboBox2->count() > 0) {
        ComboBox2->setCurrentIndex(0);
        ComboBox2Change();
        return;
    }
    // Reached only when no subfolder entry was made; the grid is then filled straight from a
    // listing of the top folder.
    g_dxfPath = folder;
    setFolderCaption(folder);
    setStatus(texts::DwgSearching);
    keepAnswering(true);
    dxfNameSL = listFilesWithExtension(folder, g_dxfExt, answering).value_or(QStringList());
    // Stops at whichever ends first, the page or the list.
    for (int i = 0; i < CellsPerPage && i < dxfNameSL.size(); ++i) {
        DwgCellImage* image = ImgAry[static_cast<std::size_t>(i)];
        image->setHint(dxfNameSL[i]);
        setStatus(dxfNameSL[i]);
        keepAnswering();
        SetDwgImage(g_dxfPath + dxfNameSL[i], image);
    }
    // First page shown: forward allowed, back blocked.
    g_ImgUpNG = false;
    g_ImgDnNG = true;
}

void TZelkovaMainForm::ComboBox2Change()
{
    setStatus(QString());
    // While makeDwgImages runs, g_cmb2Busy is set, so a change delivered by keepAnswering in the
    // middle of a scan does not start a second one.
    if (!g_cmb2Busy) {
        makeDwgImages();
    }
}

void TZelkovaMainForm::ComboBox1DropDown(QComboBox* sender)
{
    // Widest item text in the box's own font.
    int widest = 0;
    const QFontMetrics metrics(sender->font());
    for (int i = 0; i < sender->count(); ++i) {
        widest = std::max(widest, metrics.horizontalAdvance(sender->itemText(i)));
    }
    const int scrollBar = sender->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, sender);
    const int width = dropDownWidthOf(widest, sender->count(), VisibleRows, g_DisplayScale, scrollBar);
    auto* box = static_cast<DropDownComboBox*>(sender);
    // Stored so the box's showPopup widens the popup to it.
    box->setDropDownWidth(width);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen != nullptr ? screen->geometry().width() : width;
    // When the popup would run past the screen's right edge from the window's left, WMApp is
    // queued so it runs after the popup has opened.
    if (width > screenWidth - x()) {
        box->setDropDownWidth(width);
        QMetaObject::invokeMethod(this, &TZelkovaMainForm::WMApp, Qt::QueuedConnection);
    }
}

void TZelkovaMainForm::WMApp()
{
    // The queued call finds the open popup; if it has already closed there is nothing to move.
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) {
        return;
    }
    // Shifts left by the popup's extra width, so its right edge lines up with the box's: a 300
    // wide popup over a 200 wide box moves 100 left. All three boxes share ComboBox1's width.
    popup->move(popup->x() - (popup->width() - ComboBox1->width()), popup->y());
}

void TZelkovaMainForm::Button2Click()
{
    // Lifts stay-on-top for the life of this object so the folder dialog is not hidden under the
    // window.
    StayOnTopLifted lifted(*this);
    // With no chooser set the result is empty and nothing happens.
    QString chosen = m_folderChooser ? m_folderChooser(this, texts::FolderDialogCaption) : QString();
    if (chosen.isEmpty()) {
        return;
    }
    // Cleaned and given native separators, so the same folder picked twice compares equal in the
    // case-sensitive test below.
    chosen = QDir::toNativeSeparators(QDir::cleanPath(chosen));
    if (ComboBox1->findText(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0) {
        return;
    }
    QStringList items;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        items.append(ComboBox1->itemText(i));
    }
    // The new folder is inserted where it keeps the list sorted, selected and scanned at once.
    const auto at = static_cast<int>(sortedInsertPosition(items, chosen));
    ComboBox1->insertItem(at, chosen);
    ComboBox1->setCurrentIndex(at);
    ComboBox1Change();
}

void TZelkovaMainForm::Button3Click()
{
    const int index = ComboBox1->currentIndex();
    // Nothing is selected when the list is empty.
    if (index < 0) {
        return;
    }
    // The folder is removed only on a Yes answer.
    const MessageAnswer answer = messageBoxes().show({this, QString(),
        ComboBox1->itemText(index) + texts::RemoveQuestionTail, MessageIcon::Information, true});
    if (answer != MessageAnswer::Yes) {
        return;
    }
    ComboBox1->removeItem(index);
    // The first remaining folder is shown, or none; ComboBox1Change then clears everything when
    // the list is empty.
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    ComboBox1->update();
    ComboBox1Change();
}

// The preview grid -----------------------------------------------------------------------------

void TZelkovaMainForm::makeDwgImages()
{
    // Sets g_cmb2Busy for the whole rebuild so ComboBox2Change cannot re-enter while events run.
    const BusyGuard busy(g_cmb2Busy);
    ComboBox3->clear();
    dxfNameSL.clear();
    g_dxfTop = 0;
    g_ImgUpNG = true;
    g_ImgDnNG = true;
    const QString folder = currentFolderPath();
    // A folder that no longer exists leaves the lists empty and the label shows page 1 of however
    // many pageCountOf gives for zero.
    if (folderExistsAt(folder)) {
        g_dxfPath = folder;
        setFolderCaption(folder);
        const QStringList files = listFilesWithExtension(folder, g_dxfExt, [this](qint64) {
            keepAnswering();
        }).value_or(QStringList());
        if (!files.isEmpty()) {
            // Events are kept flowing while names are copied, and the copy is sorted before it
            // fills the file list.
            for (const QString& name : files) {
                keepAnswering();
                dxfNameSL.append(name);
            }
            sortAsListItems(dxfNameSL);
            ComboBox3->addItems(dxfNameSL);
            ComboBox3->setCurrentIndex(0);
            // The first page is drawn from the sorted list; cells past its end are blanked.
            for (int i = 0; i < CellsPerPage; ++i) {
                DwgCellImage* image = ImgAry[static_cast<std::size_t>(i)];
                if (i < ComboBox3->count()) {
                    image->setHint(ComboBox3->itemText(i));
                    SetDwgImage(currentFolderPath() + ComboBox3->itemText(i), image);
                } else {
                    image->setHint(QString());
                    SetDwgImage(QString(), image);
                }
            }
        }
    }
    // The file list is refilled from dxfNameSL and its first name selected, which also leaves it
    // empty when no folder was found.
    ComboBox3->clear();
    ComboBox3->addItems(dxfNameSL);
    if (ComboBox3->count() > 0) {
        ComboBox3->setCurrentIndex(0);
    }
    const auto count = static_cast<int>(dxfNameSL.size());
    // Forward is blocked when everything fits on one page: exactly CellsPerPage names give no next
    // page. Back stays blocked on the first page.
    g_ImgUpNG = count <= CellsPerPage;
    g_pageCount = pageCountOf(count);
    Label1->setText(pageLabelOf(1, g_pageCount));
    Label1->adjustSize();
}

void TZelkovaMainForm::drawPage(bool selectInComboBox3)
{
    const auto count = static_cast<int>(dxfNameSL.size());
    for (int i = 0; i < CellsPerPage; ++i) {
        DwgCellImage* image = ImgAry[static_cast<std::size_t>(i)];
        // Cells past the end of the list on the last page are blanked.
        if (g_dxfTop + i < count) {
            image->setHint(dxfNameSL[g_dxfTop + i]);
            SetDwgImage(g_dxfPath + dxfNameSL[g_dxfTop + i], image);
        } else {
            image->setHint(QString());
            SetDwgImage(QString(), image);
        }
    }
    if (selectInComboBox3) {
        // Selects the page's first name when asked; ComboBox3Change passes false because it has
        // already selected its own name.
        ComboBox3->setCurrentIndex(g_dxfTop < ComboBox3->count() ? g_dxfTop : -1);
    }
    Label1->setText(pageLabelOf(pageNumberOf(g_dxfTop), g_pageCount));
    Label1->adjustSize();
    // The turn flags are worked out again from the new page top so the repeat timer knows when to
    // stop.
    g_ImgDnNG = isFirstPage(g_dxfTop);
    g_ImgUpNG = isLastPage(g_dxfTop, count);
}

void TZelkovaMainForm::dwgImageUp(bool upFlag)
{
    {
        // g_ImgBusy is held only while the page moves, so a tick during the drawing does not start
        // another turn.
        const BusyGuard busy(g_ImgBusy);
        const int oldTop = g_dxfTop;
        g_dxfTop = turnedPageTop(g_dxfTop, static_cast<int>(dxfNameSL.size()), upFlag);
        // A turn that cannot move, at either end, draws nothing.
        if (g_dxfTop != oldTop) {
            drawPage(true);
        }
    }
    // Events run after the guard is released, letting the release of the button stop the timer
    // between turns.
    keepAnswering(true);
}

void TZelkovaMainForm::SpeedButton3MouseDown()
{
    setStatus(QString());
    // Mode 201 turns back; the first turn comes on the first tick, 100 ms after the press.
    CMDMODE = 201;
    Timer1->start();
}

void TZelkovaMainForm::SpeedButton3MouseUp()
{
    CMDMODE = 0;
    Timer1->stop();
}

void TZelkovaMainForm::SpeedButton4MouseDown()
{
    setStatus(QString());
    // Mode 101 turns forward.
    CMDMODE = 101;
    Timer1->start();
}

void TZelkovaMainForm::SpeedButton4MouseUp()
{
    CMDMODE = 0;
    Timer1->stop();
}

void TZelkovaMainForm::Timer1Timer()
{
    if (CMDMODE == 101) {
        // A tick turns a page only when the way is open and no turn is still running.
        if (!g_ImgUpNG && !g_ImgBusy) {
            dwgImageUp(true);
        }
        // Once the last page is reached the timer stops, even though the button is still held.
        if (g_ImgUpNG) {
            CMDMODE = 0;
            Timer1->stop();
        }
    } else if (CMDMODE == 201) {
        if (!g_ImgDnNG && !g_ImgBusy) {
            dwgImageUp(false);
        }
        if (g_ImgDnNG) {
            CMDMODE = 0;
            Timer1->stop();
        }
    }
}

void TZelkovaMainForm::ComboBox3Change()
{
    setStatus(QString());
    // Yellow while the selection is worked out, back to aqua at the end.
    Shape1->setBrushColor(Yellow);
    const int k = ComboBox3->currentIndex();
    bool pointerMovedOntoCell = false;
    if (k >= 0) {
        // The cell of item k is its place within its page, k modulo CellsPerPage.
        const int cell = k % CellsPerPage;
        for (int i = 0; i < CellsPerPage; ++i) {
            // The chosen cell is flattened and every other cell raised.
            setBevel(PnlAry[static_cast<std::size_t>(i)], i != cell);
        }
        // The list's own rectangle, shrunk by 1 pixel; while the pointer is over the list it stays
        // there, otherwise it is moved to the centre of the chosen cell.
        const QRect box
            = QRect(ComboBox3->mapToGlobal(QPoint(0, 0)), ComboBox3->size()).adjusted(1, 1, -1, -1);
        if (!box.contains(QCursor::pos())) {
            const QFrame* panel = PnlAry[static_cast<std::size_t>(cell)];
            QCursor::setPos(panel->mapToGlobal(QPoint(panel->width() / 2, panel->height() / 2)));
            pointerMovedOntoCell = true;
        }
    }
    // A selection on another page brings that page up first.
    if (k >= 0 && pageTopOf(k) != g_dxfTop) {
        g_dxfTop = pageTopOf(k);
        drawPage(false);
    }
    // The pointer now rests on the chosen cell, which was flattened above, so the cell's own
    // mouse-move handler no longer counts it as just entered: show the description here, as
    // entering the cell would have.
    if (pointerMovedOntoCell) {
        showCellDescription(static_cast<std::size_t>(k % CellsPerPage));
    }
    keepAnswering(true);
    Shape1->setBrushColor(Aqua);
}

// Switches to clipped pictures and redraws the current folder's grid.
void TZelkovaMainForm::N11Click()
{
    N10->setTitle(texts::N10ClipCaption);
    g_ClipFlag = true;
    ComboBox2Change();
}

// Switches to whole-drawing pictures and redraws the grid.
void TZelkovaMainForm::N12Click()
{
    N10->setTitle(texts::N10WholeCaption);
    g_ClipFlag = false;
    ComboBox2Change();
}

// Description hints ----------------------------------------------------------------------------

void TZelkovaMainForm::Image1MouseMove(QObject* sender)
{
    // The cell number is read from the image's name: "Image7" gives 6. A name without a number
    // gives -1 and is ignored.
    const int i = sender->objectName().mid(5).toInt() - 1;
    if (i < 0 || i >= CellsPerPage) {
        return;
    }
    const auto cell = static_cast<std::size_t>(i);
    const bool showsFile = !ImgAry[cell]->hint().isEmpty();
    bool justEntered = false;
    // The first move onto a raised cell that shows a file flattens it and counts as entering it.
    if (showsFile && hasBevel(PnlAry[cell])) {
        setBevel(PnlAry[cell], false);
        justEntered = true;
    }
    // Every other cell is raised, and an empty cell under the pointer is raised too.
    for (int j = 0; j < CellsPerPage; ++j) {
        if (j != i || !showsFile) {
            setBevel(PnlAry[static_cast<std::size_t>(j)], true);
        }
    }
    // Selects the hovered file in the list, or nothing for an empty cell; setCurrentIndex does not
    // emit activated, so ComboBox3Change does not run.
    ComboBox3->setCurrentIndex(g_dxfTop + i < ComboBox3->count() ? g_dxfTop + i : -1);
    if (!justEntered) {
        // Only entering a cell shows a description; moving over an empty cell clears a leftover
        // status text.
        if (!showsFile && !Edit1->text().isEmpty()) {
            setStatus(QString());
        }
        return;
    }
    showCellDescription(cell);
}

void TZelkovaMainForm::showCellDescription(std::size_t cell)
{
    // The description file lives in the current folder and is looked up by a key made from the
    // selected file name.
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
    // Without a description, the file's modification time is shown with the locale's separators,
    // followed by the cell's file name; if the file is missing the status is left as it was.
    const QString file = currentFilePath();
    if (fileExistsAt(file)) {
        if (const auto modified = fileModifiedAt(file)) {
            const QLocale locale;
            const QChar dateSeparator = localeSeparator(locale.dateFormat(QLocale::ShortFormat), u'/');
            const QChar timeSeparator = localeSeparator(locale.timeFormat(QLocale::ShortFormat), u':');
            setStatus(fileDateText(*modified, dateSeparator, timeSeparator) + ImgAry[cell]->hint());
        }
    }
}

void TZelkovaMainForm::N8Click()
{
    const QString hintFile = currentFolderPath() + texts::HintFileName;
    QStringList names;
    for (int i = 0; i < ComboBox3->count(); ++i) {
        names.append(ComboBox3->itemText(i));
    }
    // An existing description file is rewritten for the folder's current names in its own format,
    // then opened for editing; if it cannot be read nothing happens.
    if (fileExistsAt(hintFile)) {
        const auto content = readTextFile(hintFile);
        if (!content) {
            return;
        }
        if (writeTextFile(hintFile, updatedDescriptionLines(content->lines, names), content->format)) {
            openInEditor(hintFile);
        }
        return;
    }
    // With no drawings there is nothing to describe, so no new file is offered.
    if (names.isEmpty()) {
        return;
    }
    const QStringList skeleton = descriptionSkeleton(names);
    // A new file is written only after the user agrees.
    if (!askYesNo(this, QString(), texts::SkeletonQuestion)) {
        return;
    }
    if (writeTextFile(hintFile, skeleton, TextFileFormat {})) {
        openInEditor(hintFile);
    }
}

// Window size and version ----------------------------------------------------------------------

void TZelkovaMainForm::WidthWidth11Click(QObject* sender)
{
    // Each item changes one side by one pixel; setClientSize keeps the result between 1 and
    // LargestWindowLength.
    const QString name = sender->objectName();
    if (name == u"WidthWidth11") {
        setClientSize(width() + 1, height());
    } else if (name == u"WidthWidth12") {
        setClientSize(width() - 1, height());
    } else if (name == u"HeightHeight11") {
        setClientSize(width(), height() + 1);
    } else if (name == u"HeightHeight12") {
        setClientSize(width(), height() - 1);
    }
}

void TZelkovaMainForm::N5Click()
{
    // Shows the version text in an information box.
    showInformation(this, QString(), texts::VersionText);
}

// Insertion and conversion: their commands live in classes of their own, wired here.

void TZelkovaMainForm::Image1DblClick(QObject* /*sender*/)
{
    // Page repeat is stopped before insertion starts.
    stopPageRepeat();
    // A double click inserts the selected drawing into the chosen CAD in the way the settings
    // describe.
    cadInserter().insertDrawing(
        cadTargetCaption(), InsertionKind::FromSettings, insertionSettings(), currentFilePath(), this);
}

void TZelkovaMainForm::AntoCAD1Click(QObject* sender)
{
    // The CAD target's title comes from the triggered item's text; a sender that is not an action
    // changes nothing.
    if (const auto* action = qobject_cast<const QAction*>(sender)) {
        CAD1->setTitle(targetCaption(action->text()));
    }
}

void TZelkovaMainForm::N6Click()
{
    // Does nothing until a settings form has been set.
    if (m_settingForm == nullptr) {
        return;
    }
    InsertionSettings settings = insertionSettings();
    // The dialog edits a copy, which replaces the form's fields only when accepted; the LISP
    // item's caption then follows the new name.
    if (m_settingForm->editSettings(*this, settings)) {
        setInsertionSettings(settings);
        LISP1->setText(lispLoadCaptionAfterSettings(lspName));
    }
}

void TZelkovaMainForm::LISP1Click()
{
    // Loads the LISP file named in the settings into the chosen CAD.
    cadInserter().loadLisp(cadTargetCaption(), lspName, m_programFolder, this);
}

void TZelkovaMainForm::DWGDXF1Click()
{
    // Without a chosen file the path is the folder's, which names no file and is reported so.
    const QString dwgPath = ComboBox3->currentText().isEmpty() ? currentFolderPath() : currentFilePath();
    DwgConversion& conversion = dwgConversion();
    // Converts the selected drawing for viewing, showing the converter window when its menu item
    // is checked and reporting progress in the status line.
    const QString dxfPath = conversion.dxfForViewing(odaFullName, dwgPath, ODAFileConverter2->isChecked(),
        this, [this](const QString& text) { setStatus(text); });
    // Each file the conversion created is recorded once, for deletion when the form is destroyed.
    for (const QString& converted : conversion.createdFiles()) {
        if (!m_convertedDxfFiles.contains(converted)) {
            m_convertedDxfFiles.append(converted);
        }
    }
    // The DXF goes to the viewer only when one came back and a viewer window is set.
    if (!dxfPath.isEmpty() && m_zoomerForm != nullptr) {
        handOffToViewer(*m_zoomerForm, dxfPath);
    }
}

void TZelkovaMainForm::CAD2Click(QObject* sender)
{
    stopPageRepeat();
    // The item's name picks the insertion kind; a name with no kind inserts nothing.
    const std::optional<InsertionKind> kind
        = insertionKindOfMenuItem(sender != nullptr ? sender->objectName() : QString());
    if (kind) {
        cadInserter().insertDrawing(cadTargetCaption(), *kind, insertionSettings(), currentFilePath(), this);
    }
}

void TZelkovaMainForm::ODAFileConverter1Click()
{
    // The current converter path is offered as the start; a cancelled choice keeps it.
    const QString chosen = chooseConverterProgram(this, odaFullName);
    if (!chosen.isEmpty()) {
        odaFullName = QDir::toNativeSeparators(chosen);
    }
}

// The check mark is read when converting and saved at exit, so the click itself needs no work.
void TZelkovaMainForm::ODAFileConverter2Click()
{
    // The item is checkable: the menu has already flipped its check mark.
}

} // namespace zelkova
