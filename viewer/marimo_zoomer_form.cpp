#include "viewer/marimo_zoomer_form.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QWheelEvent>

#include "dxf/color_mapping.h"
#include "dxf/dxf_constants.h"
#include "dxf/point_arithmetic.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/clear_canvas.h"
#include "platform/widgets/busy_guard.h"
#include "platform/widgets/display_scale.h"
#include "platform/widgets/message_boxes.h"
#include "render/offscreen_repaint.h"
#include "render/primitives.h"
#include "render/redraw.h"
#include "render/view_transform.h"
#include "ui_marimo_zoomer_form.h"
#include "viewer/layer_item_delegate.h"
#include "viewer/layer_list.h"
#include "viewer/view_gestures.h"
#include "viewer/viewer_texts.h"

namespace zelkova {

namespace {

constexpr int PanelWidth = 100;
constexpr int LayerItemHeight = 16;
// The layer blink: how often, how long each state shows, and the pen width.
constexpr int BlinkCount = 3;
constexpr unsigned long BlinkMilliseconds = 100;
constexpr int BlinkPenWidth = 5;
constexpr int PickPenWidth = 7;
constexpr int RubberBandPenWidth = 3;
constexpr ScreenColor CrossHairColour = makeScreenColor(0, 128, 0);
// One notch of a mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;

QString droppedDxfFile(const QMimeData* mime)
{
    if (mime == nullptr || !mime->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = mime->urls();
    if (urls.size() != 1 || !urls.front().isLocalFile()) {
        return {};
    }
    const QString file = urls.front().toLocalFile();
    return QFileInfo(file).suffix().compare(u"dxf", Qt::CaseInsensitive) == 0 ? file : QString();
}

} // namespace

TMarimoZoomerForm::TMarimoZoomerForm(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::TMarimoZoomerForm>())
    , m_drawing(std::make_unique<TDrawing>())
{
    ui->setupUi(this);
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setSizes({width() - PanelWidth - ui->Splitter1->handleWidth(), PanelWidth});

    QPalette listPalette = ui->CheckListBox1->palette();
    listPalette.setColor(QPalette::Base, Qt::black);
    listPalette.setColor(QPalette::Text, Qt::white);
    ui->CheckListBox1->setPalette(listPalette);
    ui->CheckListBox1->setItemDelegate(new LayerItemDelegate(
        LayerItemHeight,
        [this](QPainter& painter, int index, const QRect& rect, QStyle::State state) {
            CheckListBox1DrawItem(painter, index, rect, state);
        },
        ui->CheckListBox1));
    setAcceptDrops(true);
    ui->Image1->installEventFilter(this); // the wheel over the image is the window's
    ui->CheckListBox1->installEventFilter(this); // Space on the list is a click on a check box

    connect(ui->Image1, &ViewerImage::mousePressed, this, &TMarimoZoomerForm::Image1MouseDown);
    connect(ui->Image1, &ViewerImage::mouseMoved, this, &TMarimoZoomerForm::Image1MouseMove);
    connect(ui->Image1, &ViewerImage::mouseReleased, this, &TMarimoZoomerForm::Image1MouseUp);
    connect(ui->Splitter1, &QSplitter::splitterMoved, this, &TMarimoZoomerForm::Splitter1Moved);
    connect(ui->SpeedButton1, &QToolButton::clicked, this, &TMarimoZoomerForm::SpeedButton1Click);
    // A click anywhere on an item, its check box too, selects the item, as a list box does.
    connect(ui->CheckListBox1, &QListWidget::clicked, this, [this](const QModelIndex& index) {
        ui->CheckListBox1->setCurrentIndex(index);
        CheckListBox1Click();
    });
    FormCreate();
}

TMarimoZoomerForm::~TMarimoZoomerForm() = default;

void TMarimoZoomerForm::FormCreate()
{
    ui->Edit1->clear();
    dispScale = DisplayScalePercent();
}

void TMarimoZoomerForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous()) {
        return; // restored from the task bar: not a new show
    }
    if (!m_placed) {
        m_placed = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
    }
    // The load runs once the window is on the screen, so that its progress bar can be seen.
    queueFormShow();
}

void TMarimoZoomerForm::queueFormShow()
{
    m_showPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_showPending) {
                FormShow();
            }
        },
        Qt::QueuedConnection);
}

void TMarimoZoomerForm::FormShow()
{
    m_showPending = false;
    if (m_loadNow) {
        m_showAgain = true;
        return;
    }
    g_DispScale = ViewerFillFactor;
    ui->Edit1->clear();
    ui->CheckListBox1->clear();
    MakeDxfZoomer(dxfFullName);
    if (m_showAgain) {
        m_showAgain = false;
        QMetaObject::invokeMethod(this, &TMarimoZoomerForm::FormShow, Qt::QueuedConnection);
    }
}

void TMarimoZoomerForm::MakeDxfZoomer(const QString& dxfname)
{
    if (m_loadNow) {
        return;
    }
    const BusyGuard loading(m_loadNow);
    setWindowTitle(QFileInfo(dxfname).fileName());
    mvflag = false;

    const DxfLoadResult result = LoadDxfDrawing(*m_drawing, dxfname, [this](int position, int maximum) {
        ui->ProgressBar1->setMaximum(maximum);
        ui->ProgressBar1->setValue(position);
        ui->ProgressBar1->repaint();
        QCoreApplication::processEvents();
    });
    if (!result.read.messageCaption.isEmpty()) {
        showInformation(this, result.read.messageCaption, result.read.messageText);
    }
    fillLayerList(result.layers);
    m_drawingShown = result.loaded;
    if (result.loaded) {
        g_cadw = result.viewWidth;
        g_cadh = result.viewHeight;
        g_cadpt = result.viewCentre;
        offscreenRepaint(g_cadpt, true, false);
        const double seconds = static_cast<double>(result.started.elapsed()) / 1000.0;
        ui->Edit1->setText(withSkippedTexts(loadStatusText(g_cadw, g_cadh, seconds)));
        setWindowTitle(result.caption);
        return;
    }
    if (!result.errorText.isEmpty()) {
        ui->Image1->setPicture({});
        showInformation(this, result.errorCaption, result.errorText);
        ui->ProgressBar1->setValue(0);
    } else if (result.layers.empty()) {
        // Nothing of this file was read (a read always leaves a layer): the tables still hold the
        // file shown before, which must not reappear under this file's name at the next repaint.
        m_drawing = std::make_unique<TDrawing>();
    }
    showFailedPicture();
    if (result.refused) {
        ui->Edit1->setText(result.statusText);
    }
}

void TMarimoZoomerForm::fillLayerList(const std::vector<LayerListItem>& layers)
{
    QListWidget& list = *ui->CheckListBox1;
    list.clear();
    if (layers.empty()) {
        return;
    }
    list.setUpdatesEnabled(false);
    for (const LayerListItem& layer : SortedLayerItems(layers)) {
        // Made whole before it joins the list: each change to an item of the list looks the item
        // up in the list, which for an item not yet added is a search of the whole list.
        auto* item = new QListWidgetItem(layer.name);
        item->setData(Qt::UserRole, static_cast<uint>(layer.color));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(layer.checked ? Qt::Checked : Qt::Unchecked);
        list.addItem(item);
    }
    list.setUpdatesEnabled(true);
}

void TMarimoZoomerForm::showFailedPicture()
{
    const int w = std::max(imageWidth(), 1);
    const int h = std::max(imageHeight(), 1);
    QImage picture(w, h, QImage::Format_RGB32);
    {
        Canvas canvas(picture);
        ClearCanvas(canvas, w, h, colors::Black);
        DrawFrame(canvas, w, h);
    }
    ui->Image1->setPicture(std::move(picture));
}

void TMarimoZoomerForm::offscreenRepaint(const TAcadPoint& centre, bool drawAll, bool fast)
{
    const ViewerView view {centre, g_cadw, g_cadh, g_DispScale, g_CoSw, {}};
    RedrawStats stats;
    ui->Image1->setPicture(OffscreenRepaint(
        *m_drawing, view, imageWidth(), imageHeight(), drawAll, fast, &stats, m_redrawTextWork));
    if (!fast) {
        m_skipped = stats;
    }
}

QString TMarimoZoomerForm::withSkippedTexts(const QString& status) const
{
    QString text = status;
    if (m_skipped.segmentsSkipped != 0) {
        text += viewer_texts::segmentsSkippedNotice(m_skipped.segmentsSkipped);
    }
    if (m_skipped.textsSkipped != 0) {
        text += viewer_texts::textsSkippedNotice(m_skipped.textsSkipped);
    }
    return text;
}

int TMarimoZoomerForm::imageWidth() const
{
    return ui->Image1->width();
}

int TMarimoZoomerForm::imageHeight() const
{
    return ui->Image1->height();
}

QPoint TMarimoZoomerForm::centrePixel() const
{
    return {imageWidth() / 2, imageHeight() / 2};
}

TAcadPoint TMarimoZoomerForm::screenToCad(QPoint pixel) const
{
    return ScreenToCad(g_cadpt, g_cadw, g_cadh, pixel, imageHeight(), imageWidth(), g_DispScale);
}

void TMarimoZoomerForm::savePreviousView()
{
    g_CadPtOld = g_cadpt;
    g_CadWOld = g_cadw;
    g_CadHOld = g_cadh;
}

void TMarimoZoomerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TMarimoZoomerForm::FormResize()
{
    if (m_loadNow) {
        return; // the load draws at the size the image has when it ends
    }
    mvflag = false;
    offscreenRepaint(g_cadpt, false, false);
    if (m_drawingShown) {
        showVisibleSize(); // the same area in a new size shows more or less of the drawing
    }
}

void TMarimoZoomerForm::Splitter1Moved()
{
    FormResize();
}

void TMarimoZoomerForm::wheelEvent(QWheelEvent* event)
{
    turnWheel(event, event->position().toPoint());
}

bool TMarimoZoomerForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->Image1 && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        turnWheel(wheel, ui->Image1->mapTo(this, wheel->position().toPoint()));
        return wheel->isAccepted();
    }
    if (watched == ui->CheckListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            toggleCurrentLayer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMarimoZoomerForm::turnWheel(QWheelEvent* event, QPoint position)
{
    m_wheelRemainder += event->angleDelta().y();
    bool handled = false;
    while (m_wheelRemainder <= -WheelNotch || m_wheelRemainder >= WheelNotch) {
        if (m_wheelRemainder < 0) {
            m_wheelRemainder += WheelNotch;
            handled = FormMouseWheelDown(position) || handled;
        } else {
            m_wheelRemainder -= WheelNotch;
            handled = FormMouseWheelUp(position) || handled;
        }
    }
    event->setAccepted(handled);
}

bool TMarimoZoomerForm::FormMouseWheelDown(QPoint mousePos)
{
    return mouseWheel(mousePos, WheelDownFactor);
}

bool TMarimoZoomerForm::FormMouseWheelUp(QPoint mousePos)
{
    return mouseWheel(mousePos, WheelUpFactor);
}

bool TMarimoZoomerForm::mouseWheel(QPoint mousePos, double factor)
{
    mvflag = false;
    const QPoint pt = ui->Image1->mapFrom(this, mousePos);
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= imageWidth() || pt.y() >= imageHeight()) {
        return false;
    }
    if (m_loadNow) {
        return true; // the load fits its own view
    }
    const TAcadPoint m = screenToCad(pt);
    savePreviousView();
    const ZoomView zoomed = WheelZoom({g_cadpt, g_cadw, g_cadh}, m, factor);
    g_cadpt = zoomed.centre;
    g_cadw = zoomed.width;
    g_cadh = zoomed.height;
    if (g_WheelNow) {
        return true;
    }
    const BusyGuard wheel(g_WheelNow);
    offscreenRepaint(g_cadpt, false, false);
    showVisibleSize();
    return true;
}

void TMarimoZoomerForm::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt)
{
    if (m_loadNow) {
        m_pressDuringLoad = true; // its release must not end a gesture it did not start
        return;
    }
    if (windowTitle().isEmpty()) {
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        return;
    }
    mvret1 = -1;
    mvret2 = -1;
    mvret3 = -1;
    mvret4 = -1;
    if (shift & Qt::ShiftModifier) {
        pick(pt);
        return;
    }
    g_DownPt = pt;
    g_OldPt = pt;
    if (button == Qt::MiddleButton) {
        g_PanFlag = true;
        return;
    }
    g_ZoomFlag = true;
    drawRubberBand(pt);
}

void TMarimoZoomerForm::drawRubberBand(QPoint corner)
{
    {
        Canvas canvas(ui->Image1->picture());
        canvas.setPenStyle(PenStyle::DashDotDot);
        canvas.setPenMode(PenMode::NotXor);
        canvas.setPenWidth(RubberBandPenWidth);
        canvas.setPenColor(colors::Black);
        canvas.setBrushStyle(BrushStyle::Clear);
        canvas.rectangle(g_DownPt.x(), g_DownPt.y(), corner.x(), corner.y());
        canvas.setPenMode(PenMode::Copy);
    }
    ui->Image1->update();
}

void TMarimoZoomerForm::Image1MouseMove(Qt::KeyboardModifiers shift, QPoint pt)
{
    if (m_loadNow) {
        return;
    }
    if (windowTitle().isEmpty()) {
        ui->Edit1->clear();
        return;
    }
    drawCrossHair(pt);
    if ((shift & Qt::ShiftModifier) || g_cadw == 0.0) {
        return;
    }
    const int w = imageWidth();
    const int h = imageHeight();
    const double o = ReadoutScale(g_cadw, g_cadh, w, h, g_DispScale);
    ui->Edit1->setText(CoordinateText(w * o, h * o, screenToCad(pt)));

    const bool movedBothWays = pt.x() != g_OldPt.x() && pt.y() != g_OldPt.y();
    if (g_ZoomFlag && movedBothWays) {
        drawRubberBand(g_OldPt); // removes the old band
        drawRubberBand(pt);
        g_OldPt = pt;
    } else if (g_PanFlag && movedBothWays && !g_PanNow) {
        const BusyGuard panning(g_PanNow);
        const TAcadPoint a = screenToCad(g_OldPt);
        const TAcadPoint b = screenToCad(pt);
        mvflag = false;
        offscreenRepaint(PanCentre(g_cadpt, a, b), false, true);
    }
}

void TMarimoZoomerForm::drawCrossHair(QPoint pt)
{
    const int w = imageWidth();
    const int h = imageHeight();
    {
        Canvas canvas(ui->Image1->picture());
        canvas.setPenMode(PenMode::Xor);
        canvas.setPenColor(CrossHairColour);
        canvas.setPenStyle(PenStyle::Solid);
        canvas.setPenWidth(1);
        if (mvflag) {
            canvas.moveTo(0, mvy - 1);
            canvas.lineTo(w, mvy - 1);
            canvas.moveTo(mvx - 1, 0);
            canvas.lineTo(mvx - 1, h);
        }
        canvas.moveTo(0, pt.y() - 1);
        canvas.lineTo(w, pt.y() - 1);
        canvas.moveTo(pt.x() - 1, 0);
        canvas.lineTo(pt.x() - 1, h);
        canvas.setPenColor(colors::White);
    }
    mvx = pt.x();
    mvy = pt.y();
    mvflag = true;
    ui->Image1->update();
}

void TMarimoZoomerForm::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt)
{
    if (m_pressDuringLoad) {
        m_pressDuringLoad = false;
        return;
    }
    if (m_loadNow || windowTitle().isEmpty()) {
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        return;
    }
    if (shift & Qt::ShiftModifier) {
        measure();
        return;
    }
    mvflag = false;
    g_ZoomFlag = false;
    g_PanFlag = false;
    bool drawAll = false;
    const TAcadPoint a = screenToCad(g_DownPt);
    const TAcadPoint b = screenToCad(pt);
    if (button == Qt::MiddleButton) {
        g_cadpt = PanCentre(g_cadpt, a, b);
    } else {
        const DragOutcome outcome = ApplyDrag(ClassifyDrag(g_DownPt, pt), {g_cadpt, g_cadw, g_cadh},
            {g_CadPtOld, g_CadWOld, g_CadHOld}, a, b, m_drawing->DrawExtents[0], m_drawing->DrawExtents[1]);
        if (outcome.savePrevious) {
            savePreviousView();
        }
        g_cadpt = outcome.view.centre;
        g_cadw = outcome.view.width;
        g_cadh = outcome.view.height;
        drawAll = outcome.drawAll;
    }
    offscreenRepaint(g_cadpt, drawAll, false);
    showVisibleSize();
}

void TMarimoZoomerForm::showVisibleSize()
{
    const int w = imageWidth();
    const int h = imageHeight();
    const double o = ViewScale(g_cadw, g_cadh, w, h, g_DispScale);
    ui->Edit1->setText(withSkippedTexts(VisibleSizeText(w * o, h * o)));
}

void TMarimoZoomerForm::pick(QPoint pt)
{
    const PickResult found = PickNearest(*m_drawing, screenToCad(pt));
    switch (found.kind) {
    case PickKind::None:
        return;
    case PickKind::Line:
        mvret1 = found.index;
        break;
    case PickKind::Circle:
        mvret2 = found.index;
        break;
    case PickKind::Arc:
        mvret3 = found.index;
        break;
    case PickKind::Text:
        mvret4 = found.index;
        break;
    }
    const QString status = PickStatusText(*m_drawing, found);
    if (!status.isEmpty()) {
        ui->Edit1->setText(status);
    }
    drawPickMark(mvret1, mvret2, mvret3, mvret4);
}

void TMarimoZoomerForm::measure()
{
    const TDrawing& d = *m_drawing;
    if (mvret1 >= 0) {
        if (static_cast<std::size_t>(mvret1) >= d.LineAry.size()) {
            return;
        }
        const TAcadLineBlk& line = d.LineAry[static_cast<std::size_t>(mvret1)];
        drawPickMark(mvret1, -1, -1, -1);
        ui->Edit1->setText(MeasureText(line.layer, MeasureLine(line, OldPickLine)));
        OldPickLine = line;
    } else if (mvret2 >= 0 || mvret3 >= 0 || mvret4 >= 0) {
        drawPickMark(-1, mvret2, mvret3, mvret4);
    }
}

void TMarimoZoomerForm::drawPickMark(int line, int circle, int arc, int text)
{
    const TDrawing& d = *m_drawing;
    const double o = ViewScale(g_cadw, g_cadh, imageWidth(), imageHeight(), g_DispScale);
    const QPoint origin = centrePixel();
    {
        Canvas canvas(ui->Image1->picture());
        canvas.setPenMode(PenMode::Invert);
        canvas.setPenColor(colors::Black);
        canvas.setPenWidth(PickPenWidth);
        canvas.setPenStyle(PenStyle::Solid);
        const auto mark = [&](const TAcadPoint& centre, double radius, double start, double end) {
            DrawArc(canvas, origin, o, SubPointsXY(centre, g_cadpt), radius, start, end, 1.0, 1.0, 0.0,
                colors::Black, PickPenWidth, PenStyle::Solid);
        };
        const auto within = [](int index, std::size_t size) {
            return index >= 0 && static_cast<std::size_t>(index) < size;
        };
        if (within(line, d.LineAry.size())) {
            const TAcadLineBlk& l = d.LineAry[static_cast<std::size_t>(line)];
            DrawSegment(canvas, origin, o, SubPointsXY(l.st, g_cadpt), SubPointsXY(l.ed, g_cadpt), 1.0, 1.0,
                0.0, colors::Black, PickPenWidth, PenStyle::Solid);
        } else if (within(circle, d.CircleAry.size())) {
            const TCircleBlk& c = d.CircleAry[static_cast<std::size_t>(circle)];
            mark(c.center, c.hankei, 0.0, 0.0);
        } else if (within(arc, d.ArcAry.size())) {
            const TArcBlk& a = d.ArcAry[static_cast<std::size_t>(arc)];
            mark(a.center, a.hankei, a.st * DegToRad, a.ed * DegToRad);
        } else if (within(text, d.TextAry.size())) {
            const TTextBlk& t = d.TextAry[static_cast<std::size_t>(text)];
            mark(TextReferencePoint(t), t.code40, 0.0, 0.0);
        }
    }
    ui->Image1->update();
}

void TMarimoZoomerForm::SpeedButton1Click()
{
    if (m_loadNow) {
        return;
    }
    g_CoSw = 1 - g_CoSw;
    mvflag = false;
    const int w = imageWidth();
    const int h = imageHeight();
    {
        Canvas canvas(ui->Image1->picture());
        ClearCanvas(canvas, w, h, colors::Black);
        DrawDxfImage(*m_drawing, {}, g_cadpt, g_cadw, g_cadh, colors::Black, 1, canvas, centrePixel(), w, h,
            g_DispScale, g_CoSw, false, false);
    }
    ui->Image1->update();
}

void TMarimoZoomerForm::toggleCurrentLayer()
{
    QListWidgetItem* item = ui->CheckListBox1->currentItem();
    if (m_loadNow || item == nullptr) {
        return;
    }
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    item->setSelected(true);
    CheckListBox1Click();
}

void TMarimoZoomerForm::CheckListBox1Click()
{
    if (m_loadNow) {
        return;
    }
    mvflag = false;
    QListWidget& list = *ui->CheckListBox1;
    for (int i = 0; i < list.count(); ++i) {
        const QListWidgetItem* item = list.item(i);
        SetLayerVisible(*m_drawing, item->text(), item->checkState() == Qt::Checked);
    }
    const QListWidgetItem* selected = list.currentItem();
    if (selected == nullptr || !selected->isSelected()) {
        return;
    }
    const QString layer = selected->text();
    const int w = imageWidth();
    const int h = imageHeight();
    const auto drawLayer = [&] {
        Canvas canvas(ui->Image1->picture());
        canvas.setPenMode(PenMode::Invert);
        canvas.setPenStyle(PenStyle::Solid);
        const int drawn = DrawDxfImage(*m_drawing, layer, g_cadpt, g_cadw, g_cadh, colors::Black,
            BlinkPenWidth, canvas, centrePixel(), w, h, g_DispScale, g_CoSw, false, false);
        canvas.setPenWidth(1);
        canvas.setPenMode(PenMode::Copy);
        return drawn;
    };
    int count = 0;
    for (int k = 0; k < BlinkCount; ++k) {
        count = drawLayer();
        if (count <= 0) {
            break;
        }
        ui->Image1->repaint();
        QThread::msleep(BlinkMilliseconds);
        drawLayer(); // inverts the pixels back
        ui->Image1->repaint();
        if (k + 1 < BlinkCount) {
            QThread::msleep(BlinkMilliseconds);
        }
    }
    if (count > 0) {
        {
            Canvas canvas(ui->Image1->picture());
            ClearCanvas(canvas, w, h, colors::Black);
            DrawDxfImage(*m_drawing, {}, g_cadpt, g_cadw, g_cadh, colors::Black, 1, canvas, centrePixel(), w,
                h, g_DispScale, g_CoSw, false, false);
        }
        ui->Image1->repaint();
    }
}

void TMarimoZoomerForm::CheckListBox1DrawItem(QPainter& painter, int index, const QRect& rect, QStyle::State)
{
    const QListWidgetItem* item = ui->CheckListBox1->item(index);
    if (item == nullptr) {
        return;
    }
    const int b = SwatchBorder(dispScale);
    const ScreenColor fill = SwatchColour(static_cast<ScreenColor>(item->data(Qt::UserRole).toUInt()));
    const auto qcolor = [](ScreenColor c) {
        return QColor(redOf(c), greenOf(c), blueOf(c));
    };
    // The swatch: from the item's left edge less b, its top plus b, to its right and bottom edges
    // less b.
    painter.fillRect(
        QRect(rect.left() - b, rect.top() + b, rect.width(), rect.height() - 2 * b), qcolor(fill));
    painter.setPen(qcolor(ContrastAciColor(fill)));
    painter.drawText(QRect(rect.left() + 4, rect.top() + b, rect.width(), rect.height()),
        Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, item->text());
}

void TMarimoZoomerForm::dragEnterEvent(QDragEnterEvent* event)
{
    if (!m_loadNow && !droppedDxfFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMarimoZoomerForm::dropEvent(QDropEvent* event)
{
    const QString file = droppedDxfFile(event->mimeData());
    if (m_loadNow || file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    setDxfFullName(file);
    setColourMode(ColourModeOwn);
    // The load runs after the drop has ended, as a show's does.
    queueFormShow();
}

} // namespace zelkova
