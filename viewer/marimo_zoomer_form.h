#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStyle>
#include <QWidget>

#include "dxf/acad_point.h"
#include "dxf/drawing_model.h"
#include "dxf/load_sequence.h"
#include "render/redraw.h"
#include "viewer/view_gestures.h"
#include "viewer/view_marks.h"
#include "viewer/viewer_placement.h"

class QPainter;

namespace Ui {
class TMarimoZoomerForm;
}

// The DXF viewer window: shows one DXF file with zoom, pan, pick, measure and a layer list.
namespace zelkova {

class LayerListModel;
class ViewerFormTest;

class TMarimoZoomerForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarimoZoomerForm)

public:
    explicit TMarimoZoomerForm(QWidget* parent = nullptr);
    ~TMarimoZoomerForm() override;

    // The file that the next show loads (the main window's hand-off sets it).
    void setDxfFullName(const QString& fileName) { dxfFullName = fileName; }
    const QString& dxfFileName() const { return dxfFullName; }
    // The colour mode: 0 each entity in its own colour, 1 everything white.
    void setColourMode(int colourMode) { g_CoSw = colourMode; }
    int colourMode() const { return g_CoSw; }

    // Opens fileName from outside (the main window's conversion, a drop, the program started on
    // a file): the file in its own colours, the window shown and the file loaded now.
    void openFile(const QString& fileName);

    // Runs on every show; the main window also calls it directly after showing the window (a
    // show whose own call has not run yet then loads once). Called while a load runs, it loads
    // again once that load has ended.
    void FormShow();
    // Loads and draws dxfname. Does nothing while a load runs (the progress steps let the window
    // answer meanwhile).
    void MakeDxfZoomer(const QString& dxfname);

    // Where the window opens at its first show: the placement stored in the settings file, if
    // any; otherwise half the screen, centred.
    void restorePlacement(const IniFile& ini);
    // Writes the window's placement into the settings file, once the window was shown or a
    // placement was read; other keys stay as they are.
    void storePlacement(IniFile& ini) const;
    // Keeps the window in front of owner (the main window, which stays on top) while it is shown.
    void keepInFrontOf(QWidget* owner);

    // The drawing shown (read-only).
    const TDrawing& drawing() const { return *m_drawing; }
    // Whether a load is running.
    bool isLoading() const { return m_load.running; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    friend class ViewerFormTest;

    void FormCreate();
    void FormResize();
    void Splitter1Moved();
    // One wheel event at a position in the window: a step per notch, the remainder kept.
    void turnWheel(QWheelEvent* event, QPoint position);
    // Handled: the position lies on the image.
    bool FormMouseWheelDown(QPoint mousePos);
    bool FormMouseWheelUp(QPoint mousePos);
    bool mouseWheel(QPoint mousePos, double factor);
    void Image1MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt);
    void Image1MouseMove(Qt::KeyboardModifiers shift, QPoint pt);
    void Image1MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pt);
    void SpeedButton1Click();
    void CheckListBox1Click();
    // Space on the layer list: switches the current item's check mark and runs the click handler,
    // as a click on the item's check box does.
    void toggleCurrentLayer();
    void CheckListBox1DrawItem(QPainter& painter, int index, const QRect& rect, QStyle::State state);

    // Sizes and places the window at its first show.
    void placeAtFirstShow();
    // Runs FormShow once the events queued now have been handled, unless it runs before.
    void queueFormShow();
    void fillLayerList(const std::vector<LayerListItem>& layers);
    // The picture as a failed load leaves it: black with the aqua frame.
    void showFailedPicture();
    // The off-screen repaint of the view about centre into Image1.
    void offscreenRepaint(const TAcadPoint& centre, bool drawAll, bool fast);
    // The status line after a change of the view or of the image's size: the visible width and
    // height in drawing units.
    void showVisibleSize();
    // A status text followed by the notice of what the last full repaint left out, if anything.
    QString withSkippedTexts(const QString& status) const;
    void drawCrossHair(QPoint pt);
    void drawRubberBand(QPoint corner);
    void pick(QPoint pt);
    void measure();
    // Draws the mark of the picked entity (line, circle, arc or text circle) inverted.
    void drawPickMark(const PickedEntities& picked);
    // Clears the picture and draws the drawing in the view, without the off-screen repaint's frame.
    void redrawInPlace();
    // Blinks the entities of layer three times.
    void blinkLayer(const QString& layer);
    // The image the view is drawn into.
    ViewImage viewImage() const;
    // Saves the view as the previous view.
    void savePreviousView();
    // The size of the picture, W and H of the redraw: the image's size in the screen's pixels.
    int imageWidth() const;
    int imageHeight() const;
    TAcadPoint screenToCad(QPoint pixel) const;

    static constexpr int PanelWidth = 100; ///< the layer panel's width at design time
    static constexpr int LeastPanelWidth = 20; ///< left to the panel and the image by a stored placement

    std::unique_ptr<Ui::TMarimoZoomerForm> ui;
    LayerListModel* m_layerList = nullptr; ///< the rows of CheckListBox1, owned by the list
    std::size_t m_redrawTextWork = RedrawTextWork; ///< the text work of one repaint (tests lower it)
    RedrawStats m_skipped; ///< what the last full repaint left out
    std::unique_ptr<TDrawing> m_drawing;

    ZoomView m_view; ///< the view shown: centre, width and height in drawing units
    double g_DispScale = 0.0;
    int g_CoSw = 0;
    QString g_DropName;
    bool g_DropFlag = false;
    ZoomView m_previousView; ///< the view a left-and-down drag goes back to
    QPoint g_DownPt;
    QPoint g_OldPt;
    bool g_ZoomFlag = false;
    bool g_CreateFlag = false;
    bool g_Resizeflag = false;
    bool g_PanFlag = false;
    bool g_PanNow = false;
    bool g_WheelNow = false;
    QString g_DxfPath;
    bool g_PlotFlag = false;
    int dispScale = 0;
    TAcadLineBlk OldPickLine;
    int mvx = 0;
    int mvy = 0;
    bool mvflag = false;
    int mvret1 = 0;
    int mvret2 = 0;
    int mvret3 = 0;
    int mvret4 = 0;
    QString dxfFullName;

    // The load and what happens around it, in one place:
    // - a show queues its load (showQueued) so that the load runs once the window is on the
    //   screen; a load that runs first (FormShow called directly) takes its place;
    // - a load runs with the window answering (running): the handlers that use the drawing do
    //   nothing meanwhile, and resizes leave the picture to the load;
    // - a show or a hand-off during a load (FormShow again) loads once more after it (again);
    // - a button pressed on the image during a load is ignored, and so is its release after the
    //   load (pressIgnored), which must not end a gesture it did not start.
    struct LoadState {
        bool showQueued = false;
        bool running = false;
        bool again = false;
        bool pressIgnored = false;
    };
    LoadState m_load;
    bool m_placed = false; ///< placed on the screen at the first show
    QSize m_designSize; ///< the size the window is made with
    std::optional<ViewerPlacement> m_storedPlacement; ///< read from the settings file
    QPointer<QWidget> m_owner; ///< the window this one stays in front of
    bool m_drawingShown = false; ///< the last load succeeded: the picture shows a drawing
    int m_wheelRemainder = 0; ///< wheel rotation short of one step, in eighths of a degree
};

} // namespace zelkova
