/*
 * Shows a loaded drawing in an image and its layers in a checkable list, and turns mouse and wheel
 * input into zooming, panning, picking and measuring. A show or a drop leads to FormShow, which
 * runs MakeDxfZoomer; its progress callback processes events, so the handlers first test
 * m_load.running, and a show arriving during a load sets m_load.again to load once more
 * afterwards. A view change stores m_view, redraws the picture through offscreenRepaint and writes
 * the visible size to the status field. The rubber band, cross-hair and pick marks are drawn
 * straight onto the picture Image1 holds.
 */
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
#include <QWindow>

#include "dxf/color_mapping.h"
#include "dxf/dxf_constants.h"
#include "dxf/layer_lookup.h"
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
#include "viewer/layer_list_model.h"
#include "viewer/view_gestures.h"
#include "viewer/view_marks.h"
#include "viewer/viewer_texts.h"

namespace zelkova {

namespace {

// Row height in pixels handed to the delegate, so every list row has this height.
constexpr int LayerItemHeight = 16;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int WheelNotch = 120;

// Returns the local path only when the drop holds exactly one local file whose suffix is dxf in
// any case (a.dxf, b.DXF); any other drop gives an empty string, which callers take as refusal.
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
    m_designSize = size();
    // The image side takes all the splitter's growth; the layer panel starts at PanelWidth and the
    // image gets the rest after the panel and the handle.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);
    ui->Splitter1->setSizes({width() - PanelWidth - ui->Splitter1->handleWidth(), PanelWidth});

    m_layerList = new LayerListModel(ui->CheckListBox1);
    ui->CheckListBox1->setModel(m_layerList);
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
    connect(ui->CheckListBox1, &QListView::clicked, this, [this](const QModelIndex& index) {
        ui->CheckListBox1->setCurrentIndex(index);
        CheckListBox1Click();
    });
    // Runs after setupUi, since it clears a widget that setupUi makes.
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
    // Placing happens once, at the first show the program makes.
    if (!m_placed) {
        m_placed = true;
        placeAtFirstShow();
    }
    if (m_owner != nullptr && m_owner->windowHandle() != nullptr && windowHandle() != nullptr) {
        // Set before the window is mapped, so the window manager keeps it above its owner.
        windowHandle()->setTransientParent(m_owner->windowHandle());
    }
    // The load runs once the window is on the screen, so that its progress bar can be seen.
    queueFormShow();
}

void TMarimoZoomerForm::queueFormShow()
{
    m_load.showQueued = true;
    // The queued call tests showQueued again when it runs: an openFile that calls FormShow in
    // between clears the flag, and this call then does nothing.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (m_load.showQueued) {
                FormShow();
            }
        },
        Qt::QueuedConnection);
}

void TMarimoZoomerForm::FormShow()
{
    m_load.showQueued = false;
    // A load already under way (events run from its progress callback) takes this request as a
    // rerun after it ends instead of a nested second load.
    if (m_load.running) {
        m_load.again = true;
        return;
    }
    // Each load starts from the viewer's fill factor, an empty status and an empty layer list.
    g_DispScale = ViewerFillFactor;
    ui->Edit1->clear();
    m_layerList->clear();
    MakeDxfZoomer(dxfFullName);
    // The rerun is queued, so it starts after this load's call stack has unwound.
    if (m_load.again) {
        m_load.again = false;
        QMetaObject::invokeMethod(this, &TMarimoZoomerForm::FormShow, Qt::QueuedConnection);
    }
}

void TMarimoZoomerForm::MakeDxfZoomer(const QString& dxfname)
{
    if (m_load.running) {
        return;
    }
    // While this guard holds m_load.running, handlers reached through processEvents in the
    // progress callback return early.
    const BusyGuard loading(m_load.running);
    setWindowTitle(QFileInfo(dxfname).fileName());
    mvflag = false;

    // The callback repaints the bar at once and processes pending events, so progress shows and
    // the window answers while the file is read.
    const DxfLoadResult result = LoadDxfDrawing(*m_drawing, dxfname, [this](int position, int maximum) {
        ui->ProgressBar1->setMaximum(maximum);
        ui->ProgressBar1->setValue(position);
        ui->ProgressBar1->repaint();
        QCoreApplication::processEvents();
    });
    // A message from reading is shown whether or not the load succeeds.
    if (!result.read.messageCaption.isEmpty()) {
        showInformation(this, result.read.messageCaption, result.read.messageText);
    }
    fillLayerList(result.layers);
    m_drawingShown = result.loaded;
    if (result.loaded) {
        m_view = {result.viewCentre, result.viewWidth, result.viewHeight};
        offscreenRepaint(m_view.centre, true, false);
        // started is read after the first repaint, so the time covers reading and drawing; 2500 ms
        // shows as 2.5 seconds.
        const double seconds = static_cast<double>(result.started.elapsed()) / 1000.0;
        ui->Edit1->setText(withSkippedTexts(loadStatusText(m_view.width, m_view.height, seconds)));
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
    // Every failed load ends on the black framed picture; the status text is set only when the
    // load was refused.
    showFailedPicture();
    if (result.refused) {
        ui->Edit1->setText(result.statusText);
    }
}

void TMarimoZoomerForm::showFailedPicture()
{
    // Clamped to 1 so an image with no size yet still gets a valid 1 by 1 picture.
    const int w = std::max(imageWidth(), 1);
    const int h = std::max(imageHeight(), 1);
    QImage picture(w, h, QImage::Format_RGB32);
    {
        // The canvas lives in its own block so it is finished with the picture before the picture
        // is moved into Image1.
        Canvas canvas(picture);
        ClearCanvas(canvas, w, h, colors::Black);
        DrawFrame(canvas, w, h);
    }
    ui->Image1->setPicture(std::move(picture));
}

void TMarimoZoomerForm::offscreenRepaint(const TAcadPoint& centre, bool drawAll, bool fast)
{
    const ViewerView view {centre, m_view.width, m_view.height, g_DispScale, g_CoSw, {}};
    RedrawStats stats;
    ui->Image1->setPicture(OffscreenRepaint(
        *m_drawing, view, imageWidth(), imageHeight(), drawAll, fast, &stats, m_redrawTextWork));
    // Only full repaints refresh the skipped counts; fast ones, made while panning, keep the
    // notices of the last full drawing.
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
    return ui->Image1->pictureSize().width();
}

int TMarimoZoomerForm::imageHeight() const
{
    return ui->Image1->pictureSize().height();
}

TAcadPoint TMarimoZoomerForm::screenToCad(QPoint pixel) const
{
    return ScreenToCad(
        m_view.centre, m_view.width, m_view.height, pixel, imageHeight(), imageWidth(), g_DispScale);
}

void TMarimoZoomerForm::savePreviousView()
{
    m_previousView = m_view;
}

void TMarimoZoomerForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TMarimoZoomerForm::FormResize()
{
    if (m_load.running) {
        return; // the load draws at the size the image has when it ends
    }
    mvflag = false;
    offscreenRepaint(m_view.centre, false, false);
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
    // Wheel turns over the image go to turnWheel at the position mapped into the form, and are
    // consumed only when a notch was handled.
    if (watched == ui->Image1 && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        turnWheel(wheel, ui->Image1->mapTo(this, wheel->position().toPoint()));
        return wheel->isAccepted();
    }
    if (watched == ui->CheckListBox1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Space and Select toggle the current row's mark and are eaten, so the view's own key
        // handling does not act on them as well.
        if (key == Qt::Key_Space || key == Qt::Key_Select) {
            toggleCurrentLayer();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TMarimoZoomerForm::turnWheel(QWheelEvent* event, QPoint position)
{
    // Turns are summed into whole notches of 120: a wheel sending 40 per step zooms once every
    // third step with the rest carried over, and one event of −240 zooms out twice.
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
    // Accepted only if some notch was handled, so an unhandled turn can pass on.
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
    // The form position is mapped into the picture's pixels; a point outside the picture refuses
    // the notch.
    const QPoint pt = ui->Image1->picturePixel(ui->Image1->mapFrom(this, QPointF(mousePos)));
    if (pt.x() < 0 || pt.y() < 0 || pt.x() >= imageWidth() || pt.y() >= imageHeight()) {
        return false;
    }
    if (m_load.running) {
        return true; // the load fits its own view
    }
    const TAcadPoint m = screenToCad(pt);
    savePreviousView();
    m_view = WheelZoom(m_view, m, factor);
    // With a wheel repaint already under way, the new view is stored but not drawn here; the next
    // repaint shows it.
    if (g_WheelNow) {
        return true;
    }
    const BusyGuard wheel(g_WheelNow);
    offscreenRepaint(m_view.centre, false, false);
    showVisibleSize();
    return true;
}

void TMarimoZoomerForm::Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt)
{
    if (m_load.running) {
        m_load.pressIgnored = true; // its release must not end a gesture it did not start
        return;
    }
    // The title is set from the file at each load; while it is empty, presses start nothing.
    if (windowTitle().isEmpty()) {
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        return;
    }
    // Each press clears the four picked indices, so a later Shift release measures only what this
    // press picks.
    mvret1 = -1;
    mvret2 = -1;
    mvret3 = -1;
    mvret4 = -1;
    // Shift picks the nearest entity instead of starting a gesture; the Shift release then
    // measures it.
    if (shift & Qt::ShiftModifier) {
        pick(pt);
        return;
    }
    g_DownPt = pt;
    g_OldPt = pt;
    // The middle button pans; left and right draw a rubber band from the press point.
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
        DrawRubberBand(canvas, g_DownPt, corner);
    }
    ui->Image1->update();
}

void TMarimoZoomerForm::Image1MouseMove(Qt::KeyboardModifiers shift, QPoint pt)
{
    if (m_load.running) {
        return;
    }
    if (windowTitle().isEmpty()) {
        ui->Edit1->clear();
        return;
    }
    drawCrossHair(pt);
    if ((shift & Qt::ShiftModifier) || m_view.width == 0.0) {
        return;
    }
    const int w = imageWidth();
    const int h = imageHeight();
    const double o = ReadoutScale(m_view.width, m_view.height, w, h, g_DispScale);
    ui->Edit1->setText(CoordinateText(w * o, h * o, screenToCad(pt)));

    // Updates happen only when both coordinates changed, so a purely horizontal or vertical move
    // leaves band and pan as they were.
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
        offscreenRepaint(PanCentre(m_view.centre, a, b), false, true);
    }
}

void TMarimoZoomerForm::drawCrossHair(QPoint pt)
{
    {
        Canvas canvas(ui->Image1->picture());
        const QSize size(imageWidth(), imageHeight());
        // mvflag is cleared wherever the picture is redrawn, as a new picture holds no old
        // cross-hair to remove.
        if (mvflag) {
            DrawCrossHair(canvas, size, QPoint(mvx, mvy)); // removes the old one
        }
        DrawCrossHair(canvas, size, pt);
    }
    mvx = pt.x();
    mvy = pt.y();
    mvflag = true;
    ui->Image1->update();
}

void TMarimoZoomerForm::Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt)
{
    // The release paired with a press made during a load is dropped, even when the load has ended
    // since.
    if (m_load.pressIgnored) {
        m_load.pressIgnored = false;
        return;
    }
    if (m_load.running || windowTitle().isEmpty()) {
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) {
        return;
    }
    // A Shift release measures the picked line against the line measured before.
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
    // A middle release pans by the whole drag from the press point; other releases let
    // ClassifyDrag and ApplyDrag choose the view from the drag, the previous view and the
    // drawing's extents.
    if (button == Qt::MiddleButton) {
        m_view.centre = PanCentre(m_view.centre, a, b);
    } else {
        const DragOutcome outcome = ApplyDrag(ClassifyDrag(g_DownPt, pt), m_view, m_previousView, a, b,
            m_drawing->DrawExtents[0], m_drawing->DrawExtents[1]);
        if (outcome.savePrevious) {
            savePreviousView();
        }
        m_view = outcome.view;
        drawAll = outcome.drawAll;
    }
    offscreenRepaint(m_view.centre, drawAll, false);
    showVisibleSize();
}

void TMarimoZoomerForm::showVisibleSize()
{
    const int w = imageWidth();
    const int h = imageHeight();
    const double o = ViewScale(m_view.width, m_view.height, w, h, g_DispScale);
    ui->Edit1->setText(withSkippedTexts(VisibleSizeText(w * o, h * o)));
}

void TMarimoZoomerForm::pick(QPoint pt)
{
    const PickResult found = PickNearest(*m_drawing, screenToCad(pt));
    // A pick sets at most one of the four indices; the rest keep −1 from the press.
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
    // An empty status leaves the coordinate readout in place.
    if (!status.isEmpty()) {
        ui->Edit1->setText(status);
    }
    drawPickMark({mvret1, mvret2, mvret3, mvret4});
}

void TMarimoZoomerForm::measure()
{
    const TDrawing& d = *m_drawing;
    if (mvret1 >= 0) {
        // An index outside the line table measures nothing.
        if (static_cast<std::size_t>(mvret1) >= d.LineAry.size()) {
            return;
        }
        const TAcadLineBlk& line = d.LineAry[static_cast<std::size_t>(mvret1)];
        drawPickMark({mvret1, -1, -1, -1});
        ui->Edit1->setText(MeasureText(line.layer, MeasureLine(line, OldPickLine)));
        // The measured line is kept so the next measure reports against it.
        OldPickLine = line;
    } else if (mvret2 >= 0 || mvret3 >= 0 || mvret4 >= 0) {
        drawPickMark({-1, mvret2, mvret3, mvret4});
    }
}

void TMarimoZoomerForm::drawPickMark(const PickedEntities& picked)
{
    {
        Canvas canvas(ui->Image1->picture());
        DrawPickMark(canvas, *m_drawing, m_view, viewImage(), picked);
    }
    ui->Image1->update();
}

void TMarimoZoomerForm::SpeedButton1Click()
{
    if (m_load.running) {
        return;
    }
    // 1 − g_CoSw switches between 0 and 1 at each click, and the picture is redrawn in place with
    // the new value.
    g_CoSw = 1 - g_CoSw;
    mvflag = false;
    redrawInPlace();
    ui->Image1->update();
}

void TMarimoZoomerForm::redrawInPlace()
{
    Canvas canvas(ui->Image1->picture());
    RedrawView(canvas, *m_drawing, m_view, viewImage(), g_CoSw);
}

ViewImage TMarimoZoomerForm::viewImage() const
{
    return {QSize(imageWidth(), imageHeight()), g_DispScale};
}

void TMarimoZoomerForm::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only for a single local DXF file and only while no load runs.
    if (!m_load.running && !droppedDxfFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMarimoZoomerForm::dropEvent(QDropEvent* event)
{
    const QString file = droppedDxfFile(event->mimeData());
    if (m_load.running || file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The load runs after the drop has ended, as a show's does.
    QMetaObject::invokeMethod(
        this, [this, file] { openFile(file); }, Qt::QueuedConnection);
}

void TMarimoZoomerForm::openFile(const QString& fileName)
{
    setDxfFullName(fileName);
    // A dropped file is always shown in ColourModeOwn.
    setColourMode(ColourModeOwn);
    show();
    // A first show queued a load of its own; this one makes it needless.
    FormShow();
}

} // namespace zelkova
