/*
 * Creates three stacked panels: the top one with three drop-down lists, add and remove buttons and
 * two hold buttons; the middle one with its frame shape and grid of cells; and the bottom one with
 * a read-only status line. It also creates the pop-up menu. Each widget and action gets the
 * member's name as its object name and is wired to a handler on the form. buildGrid places its
 * frames on Panel102 from buildControls, so buildControls must run first. eventFilter then keeps
 * Shape1 sized to Panel102.
 */
#include <optional>
#include <utility>

#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "browser/main_form_texts.h"
#include "browser/panel_bevel.h"
#include "browser/window_fonts.h"
#include "browser/zelkova_main_form.h"
#include "library/library_rules.h"

// The main window's widgets, menu and grid, built once when it opens.
namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int DesignCellSize = 45; ///< Panel1 at design time

} // namespace

void TZelkovaMainForm::buildControls()
{
    setWindowTitle(texts::AppCaption);
    // Every font is scaled by g_DisplayScale: 11 points for the window and 12 for the lists and
    // status line.
    setFont(uiFont(11, g_DisplayScale));
    setClientSize(scaled(DesignWidth), scaled(DesignHeight));
    const QFont listFont = uiFont(12, g_DisplayScale);

    // Only Panel102 has stretch 1, so it alone grows with the window while the top and bottom
    // panels keep their fixed heights.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel101 = new QWidget(this);
    Panel101->setObjectName(u"Panel101"_s);
    Panel101->setFixedHeight(scaled(66));
    layout->addWidget(Panel101);

    // The boxes are placed at scaled design coordinates inside Panel101 rather than by a layout.
    // Each dropDown, emitted in showPopup before the list opens, passes its own box to
    // ComboBox1DropDown, so one handler serves all three.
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
    // activated fires only when the user picks an item, so boxes filled or reset in code do not
    // call the Change handlers.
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
    Label1->move(scaled(214), scaled(27));

    // Without focus, pressing these buttons leaves keyboard focus where it was. Their pressed and
    // released signals mark the start and end of a hold.
    const auto makeSpeedButton = [&](const QString& name, const QString& caption, int x) {
        auto* button = new QToolButton(Panel101);
        button->setObjectName(name);
        button->setText(caption);
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(scaled(x), scaled(43), scaled(35), scaled(22));
        return button;
    };
    SpeedButton3 = makeSpeedButton(u"SpeedButton3"_s, texts::SpeedButton3Caption, 202);
    SpeedButton4 = makeSpeedButton(u"SpeedButton4"_s, texts::SpeedButton4Caption, 237);
    connect(SpeedButton3, &QToolButton::pressed, this, &TZelkovaMainForm::SpeedButton3MouseDown);
    connect(SpeedButton3, &QToolButton::released, this, &TZelkovaMainForm::SpeedButton3MouseUp);
    connect(SpeedButton4, &QToolButton::pressed, this, &TZelkovaMainForm::SpeedButton4MouseDown);
    connect(SpeedButton4, &QToolButton::released, this, &TZelkovaMainForm::SpeedButton4MouseUp);

    Panel102 = new QWidget(this);
    Panel102->setObjectName(u"Panel102"_s);
    // Resizes of Panel102 reach eventFilter, which keeps Shape1 covering the panel.
    Panel102->installEventFilter(this);
    layout->addWidget(Panel102, 1);
    Shape1 = new ShapeWidget(Panel102);
    Shape1->setObjectName(u"Shape1"_s);
    Shape1->setBrushColor(QColor(FrameColour));
    Shape1->setPenColor(QColor(FrameColour));

    Panel103 = new QWidget(this);
    Panel103->setObjectName(u"Panel103"_s);
    Panel103->setFixedHeight(scaled(23));
    layout->addWidget(Panel103);
    // The stretch above Edit1 pushes it to the bottom edge of the 23-pixel panel.
    auto* statusLayout = new QVBoxLayout(Panel103);
    statusLayout->setContentsMargins(0, 0, 0, 0);
    statusLayout->addStretch(1);
    Edit1 = new QLineEdit(Panel103);
    Edit1->setObjectName(u"Edit1"_s);
    Edit1->setReadOnly(true);
    Edit1->setFocusPolicy(Qt::NoFocus);
    Edit1->setFont(listFont);
    Edit1->setContextMenuPolicy(Qt::NoContextMenu);
    statusLayout->addWidget(Edit1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(u"Timer1"_s);
    // Not started here. Once started, it calls Timer1Timer every 100 ms.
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
        // The submenu's action carries the same name as the submenu, so a search among actions
        // finds it as well as a search among menus.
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
    // The only checkable item: its check mark holds an on or off state.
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
    // A shortcut is live only on widgets that hold the action, so the form holds it as well as the
    // menu.
    LibrarySearch1->setShortcutContext(Qt::WindowShortcut);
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
    // All three CAD items share one handler, which is given the triggering action to tell them
    // apart.
    for (const QAction* target : {AntoCAD1, BricsCAD1, IJCAD1}) {
        connect(target, &QAction::triggered, this, [this, target] { AntoCAD1Click(target); });
    }
    connect(N6, &QAction::triggered, this, &TZelkovaMainForm::N6Click);
    connect(N8, &QAction::triggered, this, &TZelkovaMainForm::N8Click);
    connect(LibrarySearch1, &QAction::triggered, this, &TZelkovaMainForm::LibrarySearch1Click);
    connect(LISP1, &QAction::triggered, this, &TZelkovaMainForm::LISP1Click);
    connect(DWGDXF1, &QAction::triggered, this, &TZelkovaMainForm::DWGDXF1Click);
    // Each insertion item inserts the kind its name gives.
    for (QAction* insert : {CAD2, CAD3, CAD4}) {
        // The kind comes from the object name. An item whose name maps to no kind stays
        // unconnected, so renaming CAD2 to CAD4 would silently disable it.
        if (const std::optional<InsertionKind> kind = insertionKindOfMenuItem(insert->objectName())) {
            connect(insert, &QAction::triggered, this, [this, kind] { CAD2Click(*kind); });
        }
    }
    // Each item changes one dimension by one: WidthWidth11 gives (1, 0) and HeightHeight12 gives
    // (0, -1). All of them go to WidthWidth11Click.
    const std::pair<QAction*, QSize> sizeChanges[] = {{WidthWidth11, QSize(1, 0)},
        {WidthWidth12, QSize(-1, 0)}, {HeightHeight11, QSize(0, 1)}, {HeightHeight12, QSize(0, -1)}};
    for (const auto& [size, change] : sizeChanges) {
        connect(size, &QAction::triggered, this, [this, change] { WidthWidth11Click(change); });
    }
    connect(N5, &QAction::triggered, this, &TZelkovaMainForm::N5Click);
}

void TZelkovaMainForm::buildGrid()
{
    // DesignCellSize is 45 design pixels on a side, converted to screen pixels once. Every frame
    // and picture below uses this size.
    m_cellSize = QSize(scaled(DesignCellSize), scaled(DesignCellSize));
    const int w = m_cellSize.width();
    const int h = m_cellSize.height();
    for (int i = 0; i < CellsPerPage; ++i) {
        auto* panel = new QFrame(Panel102);
        panel->setObjectName(u"Panel"_s + QString::number(i + 1));
        // Cells fill row by row from an offset of 2. Cell i sits at column i % GridColumns and row
        // i / GridColumns, so cell GridColumns + 1 lands at (w + 2, h + 2).
        panel->setGeometry(i % GridColumns * w + 2, i / GridColumns * h + 2, w, h);
        setBevel(panel, true);
        panel->setLineWidth(1);
        auto* image = new DwgCellImage(panel);
        image->setObjectName(u"Image"_s + QString::number(i + 1));
        // Inset one pixel on each side, inside the frame's one-pixel bevel line.
        image->setGeometry(1, 1, w - 2, h - 2);
        // Each cell starts with a black picture at its own size until a file is shown.
        image->setPicture(blackPicture(image->size()));
        // Moves pass the cell's index; double clicks pass none.
        connect(image, &DwgCellImage::mouseMoved, this, [this, i] { Image1MouseMove(i); });
        connect(image, &DwgCellImage::doubleClicked, this, &TZelkovaMainForm::Image1DblClick);
        // PnlAry and ImgAry share the index i, so entry i of each belongs to the same cell.
        PnlAry[static_cast<std::size_t>(i)] = panel;
        ImgAry[static_cast<std::size_t>(i)] = image;
    }
}

bool TZelkovaMainForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel102 && event->type() == QEvent::Resize) {
        // Lowered below the grid frames created on the same panel, the shape fills the space
        // around the cells.
        Shape1->setGeometry(Panel102->rect());
        Shape1->lower();
    }
    // The base result is returned, so the resize is still handled normally.
    return QWidget::eventFilter(watched, event);
}

void TZelkovaMainForm::contextMenuEvent(QContextMenuEvent* event)
{
    // A right click anywhere in the form opens PopupMenu1 at the cursor. Accepting the event keeps
    // it from reaching the parent.
    PopupMenu1->popup(event->globalPos());
    event->accept();
}

} // namespace zelkova
