// The viewer window driven as a user drives it, on the offscreen platform: loads that succeed and
// fail, the wheel, drags with each button, the pick and measure, the layer list, the colour
// button, resizing, the splitter and dropping a file. Checks the view fields, the status line,
// the caption and the pixels of the picture.
#include <functional>
#include <memory>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSplitter>
#include <QSpontaneKeyEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "dxf/point_arithmetic.h"
#include "render/primitives.h"
#include "render/view_transform.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/viewer/layer_list_rows.h"
#include "tests/viewer/viewer_test_drawings.h"
#include "viewer/layer_list.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/view_gestures.h"
#include "viewer/viewer_image.h"
#include "viewer/viewer_texts.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;
using test::dxfLines;
using test::entitiesSection;
using namespace test::viewer;

// Drives one TMarimoZoomerForm per test function through real mouse, wheel and drop events. Before
// each test, init builds a new form and a new message-box recorder, and cleanup destroys them
// afterwards, so view state and recorded boxes never carry over. The helpers convert between
// drawing points and image pixels from the form's own view fields, image size and g_DispScale, so
// pixel expectations follow whatever size the image ends up with.
class ViewerFormTest : public QObject {
    Q_OBJECT

private:
    // Writes bytes under name in the shared temporary directory and returns the full path. A
    // failed open or a short write stops the whole run with qFatal rather than letting a test go
    // on against a partial fixture. Writing a name again overwrites the file.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write a fixture");
        }
        return path;
    }

    // The standard drawing as view.dxf. The tests below rely on several of its properties, all
    // checked in the load test: extents of 200 by 100 centred at (100, 50), red WALL lines at y 0
    // and y 100, and a hidden layer OFF.
    QString viewFile() { return write(u"view.dxf"_s, viewDrawing()); }

    // Shows the window on a file as the main window's hand-off does.
    void showOn(const QString& path)
    {
        // Only the path is set here; nothing is read until FormShow runs.
        m_form->setDxfFullName(path);
        // Resets the colour mode to 0, so every test starts with the layers' own colours; the red
        // WALL checks depend on this.
        m_form->setColourMode(0);
        m_form->show();
        // Waiting for exposure gives the image its laid-out size before the load fits the view to
        // it.
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        // If show only queued the load, FormShow is called directly, so the drawing is loaded
        // before the caller's checks. aShowFollowedByADirectFormShowLoadsOnce checks that this
        // pair loads once.
        if (m_form->m_load.showQueued) {
            m_form->FormShow();
        }
    }

    // Controls are looked up by object name on each call, so they always belong to the form that
    // init built for this test.
    ViewerImage* image() const { return m_form->findChild<ViewerImage*>(u"Image1"_s); }
    QListView* list() const { return m_form->findChild<QListView*>(u"CheckListBox1"_s); }
    QString status() const { return m_form->findChild<QLineEdit*>(u"Edit1"_s)->text(); }
    // A reference into the image's current picture. Tests that compare before and after keep a
    // copy, named fresh or before.
    const QImage& picture() const { return image()->picture(); }
    int w() const { return image()->width(); }
    int h() const { return image()->height(); }
    // view and previousView return copies, so a saved ZoomView keeps its values after later
    // gestures change the form.
    ZoomView view() const { return m_form->m_view; }
    ZoomView previousView() const { return m_form->m_previousView; }
    // Drawing units per image pixel, computed the way the form computes it: from the view's width
    // and height, the image size and g_DispScale. w() * scale() is therefore the visible width, as
    // the status checks use it.
    double scale() const
    {
        return ViewScale(m_form->m_view.width, m_form->m_view.height, w(), h(), m_form->g_DispScale);
    }

    QPoint toPixel(const TAcadPoint& p) const
    {
        // Takes the point's offset from the view centre, scales it by scale() and places it
        // relative to the image's middle pixel.
        return WorldToScreen(SubPointsXY(p, m_form->m_view.centre), scale(), {w() / 2, h() / 2});
    }
    TAcadPoint toCad(QPoint pixel) const
    {
        // The reverse mapping, with the same view, image size and display scale. ScreenToCad takes
        // the height before the width, and the arguments follow that order.
        return ScreenToCad(m_form->m_view.centre, m_form->m_view.width, m_form->m_view.height, pixel, h(),
            w(), m_form->g_DispScale);
    }

    // A press, a single move to the end point with the button held, and a release there. With from
    // equal to to, this is how the pick tests click.
    void drag(
        Qt::MouseButton button, QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        sendMouse(image(), QEvent::MouseButtonPress, from, button, button, modifiers);
        sendMouse(image(), QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
        sendMouse(image(), QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
    }

    // The check box of a list row, in viewport coordinates, because the clicks go to
    // list()->viewport().
    QRect checkRect(int row) const { return layerCheckRect(*list(), row); }

    bool layerVisible(const QString& name) const
    {
        // Searches the loaded drawing's layers by name; a name that is not found reports true.
        for (const TLayer& layer : m_form->drawing().LayerAry) {
            if (layer.Name == name) {
                return layer.visible;
            }
        }
        return true;
    }

    // One directory for all test functions, removed when the test object is destroyed, so fixture
    // files from earlier tests stay in it until then.
    QTemporaryDir m_dir;
    // Recreated in every init, so request counts start from nothing in each test.
    std::unique_ptr<RecordingMessageBoxes> m_boxes;
    std::unique_ptr<TMarimoZoomerForm> m_form;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_boxes = std::make_unique<RecordingMessageBoxes>();
        m_form = std::make_unique<TMarimoZoomerForm>();
        // 600 by 400 is the starting window size; pixel positions below are computed from the
        // resulting image size, not from these numbers.
        m_form->resize(600, 400);
    }

    void cleanup()
    {
        // The form goes before the recorder, the reverse of the order init created them in.
        m_form.reset();
        m_boxes.reset();
    }

    // A form that was never given a file: the controls exist under their object names with their
    // set properties, and the view and flags hold their empty values.
    void createdWindowHasItsControlsAndEmptyState()
    {
        TMarimoZoomerForm fresh;
        QCOMPARE(fresh.windowTitle(), u"MarimoZoomer"_s);
        QCOMPARE(fresh.size(), QSize(265, 148));
        auto* splitter = fresh.findChild<QSplitter*>(u"Splitter1"_s);
        QVERIFY(splitter != nullptr);
        QCOMPARE(splitter->handleWidth(), 6);
        QVERIFY(fresh.findChild<ViewerImage*>(u"Image1"_s) != nullptr);
        auto* panel = fresh.findChild<QWidget*>(u"Panel1"_s);
        QVERIFY(panel != nullptr);
        auto* button = fresh.findChild<QToolButton*>(u"SpeedButton1"_s);
        QCOMPARE(button->text(), u"White / Color"_s);
        QCOMPARE(button->maximumHeight(), 17);
        auto* edit = fresh.findChild<QLineEdit*>(u"Edit1"_s);
        QVERIFY(edit->isReadOnly());
        QCOMPARE(edit->alignment(), Qt::AlignCenter);
        QCOMPARE(edit->focusPolicy(), Qt::NoFocus);
        QVERIFY(edit->text().isEmpty());
        auto* progress = fresh.findChild<QProgressBar*>(u"ProgressBar1"_s);
        QCOMPARE(progress->maximumHeight(), 10);
        auto* layers = fresh.findChild<QListView*>(u"CheckListBox1"_s);
        QCOMPARE(layers->palette().color(QPalette::Base), QColor(Qt::black));
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        // The panel's width is checked only after show, once the window is laid out.
        QCOMPARE(panel->width(), 100);
        // A zero view width and height means nothing is loaded yet.
        QCOMPARE(fresh.m_view.width, 0.0);
        QCOMPARE(fresh.m_view.height, 0.0);
        QCOMPARE(fresh.g_CoSw, 0);
        QCOMPARE(fresh.mvflag, false);
        QVERIFY(fresh.dispScale > 0);
    }

    void loadShowsTheDrawingFittedWithStatusCaptionAndLayers()
    {
        showOn(viewFile());
        // The caption is the file name followed by the drawing's extents, width x height.
        QCOMPARE(m_form->windowTitle(), u"view.dxf ( 200 x 100 )"_s);
        // The status gives the extents to two decimals, followed by the load time in seconds.
        QVERIFY2(QRegularExpression(u"^dX=200\\.00, dY=100\\.00 \\(\\d+\\.\\d\\dsec\\)$"_s)
                     .match(status())
                     .hasMatch(),
            qPrintable(status()));
        // The fitted view is exactly the extents: centre (100, 50), 200 wide and 100 high.
        QCOMPARE(view(), (ZoomView {{100.0, 50.0, 0.0}, 200.0, 100.0}));
        QCOMPARE(m_form->g_DispScale, 0.95);
        QVERIFY(m_boxes->requests.empty());
        // The picture: the image's size, an aqua frame, the red lines of WALL.
        QCOMPARE(picture().size(), image()->size());
        // Opposite corners in aqua show that the frame surrounds the whole picture.
        QCOMPARE(picture().pixel(0, 0), Aqua);
        QCOMPARE(picture().pixel(w() - 1, h() - 1), Aqua);
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);
        QCOMPARE(picture().pixel(toPixel({100.0, 100.0, 0.0})), Red);
        // The centre is black because only the hidden layer OFF draws there; the pick test relies
        // on OFF's line passing through (100, 50).
        QCOMPARE(picture().pixel(toPixel({100.0, 50.0, 0.0})), Black); // layer OFF is not drawn
        // The layer list: sorted, check marks from visibility, colours from the layers.
        QStringList names;
        for (int i = 0; i < layerRows(*list()); ++i) {
            names << layerName(*list(), i);
        }
        // The rows are sorted by name, which makes row 2 OFF and row 4 WALL throughout these
        // tests.
        QCOMPARE(names, (QStringList {u"ARCS"_s, u"EMPTY"_s, u"OFF"_s, u"TEXTS"_s, u"WALL"_s}));
        QCOMPARE(layerCheck(*list(), 2), Qt::Unchecked);
        QCOMPARE(layerCheck(*list(), 4), Qt::Checked);
        QCOMPARE(layerColour(*list(), 4), uint {colors::Red});
        QCOMPARE(layerColour(*list(), 2), uint {colors::Yellow}); // off keeps its hue

        // Showing again reads and fits again.
        m_form->m_view.width = 5.0;
        // FormShow reads and fits again, so the width set to 5 is replaced by the fitted 200.
        m_form->FormShow();
        QCOMPARE(view().width, 200.0);
    }

    // A repaint that leaves texts out for want of time says so behind the size in the status line.
    void aRepaintThatLeavesTextsOutSaysSo()
    {
        m_form->resize(800, 500);
        // A text work budget of 0 leaves the drawing's one text undrawn, and the status ends with
        // textsSkippedNotice(1). Restoring RedrawTextWork and showing again gives the plain ending
        // "sec)".
        m_form->m_redrawTextWork = 0;
        showOn(viewFile());
        QVERIFY2(status().endsWith(viewer_texts::textsSkippedNotice(1)), qPrintable(status()));
        m_form->m_redrawTextWork = RedrawTextWork;
        m_form->FormShow();
        QVERIFY2(status().endsWith(u"sec)"_s), qPrintable(status()));
    }

    void failedLoadsLeaveTheBlackFramedPictureAndTheNextFileLoads_data()
    {
        // Each row gives the file name, the bytes to write, the expected status, and a message-box
        // caption, which is empty when no box is expected.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expectedStatus");
        QTest::addColumn<QString>("boxCaption");
        // Empty bytes mean nothing is written, so the path names a file that does not exist.
        QTest::addRow("missing file") << u"missing.dxf"_s << QByteArray() << QString() << QString();
        QTest::addRow("txt extension") << u"view.txt"_s << viewDrawing() << QString() << QString();
        QByteArray dwg("AC1015");
        dwg.append(64, '\0');
        QTest::addRow("dwg named dxf") << u"drawing.dxf"_s << dwg << u"AutoCAD Binary DXF"_s << QString();
        // Built with its explicit length of 21 bytes, then padded with 64 zero bytes.
        QByteArray binary("AutoCAD Binary DXF\r\n\x1a", 21);
        binary.append(64, '\0');
        QTest::addRow("binary dxf") << u"binary.dxf"_s << binary << u"AutoCAD Binary DXF"_s << QString();
        // A file the load rejects with a message box; the row carries the caption that box must
        // have.
        QTest::addRow("load error") << u"nested.dxf"_s << test::referencesOfReferences(2100, 2100, 1)
                                    << QString() << u"情報xx"_s;
    }

    void failedLoadsLeaveTheBlackFramedPictureAndTheNextFileLoads()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expectedStatus);
        QFETCH(QString, boxCaption);
        // A good drawing is loaded first, so the checks below show that a failed load clears it.
        const QString good = viewFile();
        showOn(good);
        // For the missing-file row the path is only formed; nothing is written.
        const QString path = bytes.isEmpty() ? m_dir.filePath(name) : write(name, bytes);
        m_form->setDxfFullName(path);
        m_form->FormShow();
        // After a failure the caption is the bare name, with no extents.
        QCOMPARE(m_form->windowTitle(), name);
        QCOMPARE(status(), expectedStatus);
        QVERIFY(blackPicture(picture(), true));
        if (boxCaption.isEmpty()) {
            QVERIFY(m_boxes->requests.empty());
        } else {
            QCOMPARE(m_boxes->requests.size(), std::size_t {1});
            QCOMPARE(m_boxes->requests[0].caption, boxCaption);
            // The box text is the path, a carriage return and the fixed message, and the form is
            // its parent.
            QCOMPARE(m_boxes->requests[0].text, path + u"\r 読み込みエラーです"_s);
            QCOMPARE(m_boxes->requests[0].parent, m_form.get());
            // The progress bar is back at 0 after the failed load.
            QCOMPARE(m_form->findChild<QProgressBar*>(u"ProgressBar1"_s)->value(), 0);
        }
        // The drawing shown before does not come back under this file's name.
        sendWheel(image(), {w() / 2, h() / 2}, 120);
        QCOMPARE(countPixels(picture(), Red), 0);

        // The next good file loads and draws normally.
        m_form->setDxfFullName(good);
        m_form->FormShow();
        QCOMPARE(m_form->windowTitle(), u"view.dxf ( 200 x 100 )"_s);
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);
    }

    void aReadErrorPartWayShowsTheReportAndWhatWasRead()
    {
        // The second line's x is not a number: the read stops there, the first line is shown.
        const QByteArray text = header() + layerTable()
            + entitiesSection(
                dxfLines({"0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "200", "21", "0", //
                    "0", "LINE", "8", "WALL", "10", "x1", "20", "100", "11", "200", "21", "100"}));
        // The report's first line is the file's name, and the report quotes the unreadable value
        // x1.
        showOn(write(u"broken.dxf"_s, text));
        QCOMPARE(m_boxes->requests.size(), std::size_t {1});
        QCOMPARE(m_boxes->requests[0].caption, u"DxfReport"_s);
        QVERIFY2(
            m_boxes->requests[0].text.startsWith(u"broken.dxf\n"_s), qPrintable(m_boxes->requests[0].text));
        QVERIFY(m_boxes->requests[0].text.contains(u" 行=x1"_s));
        // Only the first line, from (0, 0) to (200, 0), was read, so the extents are 200 by 0.
        QCOMPARE(m_form->windowTitle(), u"broken.dxf ( 200 x 0 )"_s);
        // That first line is still drawn in red.
        QVERIFY(countPixels(picture(), Red) > 0);
    }

    void aShowFollowedByADirectFormShowLoadsOnce()
    {
        // The main window's hand-off shows the window and calls FormShow itself; a file with a
        // read error reports once per load.
        const QByteArray text = header() + entitiesSection(dxfLines({"0", "LINE", "10", "x"}));
        // This file's LINE has an unreadable x, so every load of it raises exactly one box, and
        // the box count equals the number of loads.
        m_form->setDxfFullName(write(u"once.dxf"_s, text));
        m_form->show();
        m_form->FormShow();
        // Two rounds of events let any load that show queued run, so a duplicate load would show
        // up as a second box.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_boxes->requests.size(), std::size_t {1});
        // Hidden and shown again: loaded again.
        m_form->hide();
        m_form->show();
        QTRY_COMPARE(m_boxes->requests.size(), std::size_t {2});
    }

    void theWindowAnswersWhileLoadingAndRefusesASecondLoad()
    {
        // 6000 lines are enough for the load to report progress many times.
        const QString big = write(u"big.dxf"_s, manyLines(6000));
        const QString other = viewFile();
        auto* progress = m_form->findChild<QProgressBar*>(u"ProgressBar1"_s);
        std::vector<int> positions;
        bool timerRanWhileLoading = false;
        bool secondLoadRefused = false;
        // valueChanged fires from inside the load, so this lambda runs while big.dxf is still
        // loading.
        connect(progress, &QProgressBar::valueChanged, m_form.get(), [&](int value) {
            positions.push_back(value);
            if (value == 10) {
                // A second load asked for from inside the first: ignored directly, after it by a show.
                m_form->MakeDxfZoomer(other);
                // The title still being the bare name shows that MakeDxfZoomer did not switch to
                // the other file mid-load.
                secondLoadRefused = m_form->windowTitle() == u"big.dxf"_s;
                m_form->setDxfFullName(other);
                m_form->FormShow();
                // A button pressed on the image meanwhile is not handled, nor is its release.
                sendMouse(image(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
            }
        });
        m_form->setDxfFullName(big);
        m_form->show();
        // A zero-delay timer only fires if the load processes events; finding isLoading() true
        // proves that it does.
        QTimer::singleShot(0, m_form.get(), [&] { timerRanWhileLoading = m_form->isLoading(); });
        m_form->FormShow();
        QVERIFY(timerRanWhileLoading);
        QVERIFY(secondLoadRefused);
        QCOMPARE(m_form->windowTitle(), u"big.dxf ( 500 x 5999 )"_s);
        // At least 40 progress updates, and the bar ends at 0.
        QVERIFY2(positions.size() >= 40, qPrintable(QString::number(positions.size())));
        QCOMPARE(positions.back(), 0);
        const ZoomView fitted = view();
        // The release that belongs to the press ignored during the load changes nothing and starts
        // no zoom.
        sendMouse(image(), QEvent::MouseButtonRelease, {150, 100}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(view(), fitted);
        QVERIFY(!m_form->g_ZoomFlag);
        // The show asked for during the load runs after it.
        QTRY_COMPARE(m_form->windowTitle(), u"view.dxf ( 200 x 100 )"_s);
    }

    void wheelZoomsAboutTheCursorButNotOverTheLayerList()
    {
        showOn(viewFile());
        const ZoomView start = view();
        const QPoint cursor(w() / 4, h() / 3);
        const TAcadPoint under = toCad(cursor);
        // One notch of 120 halves both sizes, from 200 by 100 to 100 by 50, and saves the previous
        // view.
        sendWheel(image(), cursor, 120);
        QCOMPARE(view().width, 100.0);
        QCOMPARE(view().height, 50.0);
        QCOMPARE(previousView(), start);
        const TAcadPoint stillUnder = toCad(cursor);
        // The drawing point under the cursor moves by less than one pixel's worth of drawing
        // units.
        QVERIFY(std::abs(stillUnder.x - under.x) < scale());
        QVERIFY(std::abs(stillUnder.y - under.y) < scale());
        // Up, down and down again: 100 to 50, back to 100, then 200 with the centre restored. The
        // previous view is the 100-wide one that the last step replaced.
        sendWheel(image(), cursor, 120);
        sendWheel(image(), cursor, -120);
        const ZoomView afterFirstDown = view();
        sendWheel(image(), cursor, -120);
        QVERIFY(std::abs(view().centre.x - start.centre.x) < 1e-9);
        QVERIFY(std::abs(view().centre.y - start.centre.y) < 1e-9);
        QCOMPARE(view().width, start.width);
        QCOMPARE(previousView(), afterFirstDown);
        QCOMPARE(afterFirstDown.width, 100.0);
        // Half a notch does nothing; the second half makes the step.
        sendWheel(image(), cursor, 60);
        QCOMPARE(view().width, 200.0);
        sendWheel(image(), cursor, 60);
        QCOMPARE(view().width, 100.0);

        // Over the layer list: the list takes the wheel, and the window does not zoom where the
        // position is not on the image.
        const ZoomView before = view();
        // The list's viewport takes the wheel itself.
        sendWheel(list()->viewport(), {10, 10}, 120);
        QCOMPARE(view(), before);
        // A wheel sent to the form at a position over the list does not zoom, because that
        // position is not on the image.
        sendWheel(m_form.get(), list()->mapTo(m_form.get(), QPoint(10, 10)), 120);
        QCOMPARE(view(), before);
    }

    void dragsAreToldApartByDirection_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<int>("gesture");
        // Every offset is run with both the left and the right button; the direction alone chooses
        // the gesture.
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
            const char* b = button == Qt::LeftButton ? "left" : "right";
            QTest::addRow("%s right down", b) << button << QPoint(50, 30) << int(DragGesture::ZoomWindow);
            QTest::addRow("%s right up", b) << button << QPoint(50, -30) << int(DragGesture::ZoomExtents);
            QTest::addRow("%s left up", b) << button << QPoint(-50, -30) << int(DragGesture::ZoomOut);
            QTest::addRow("%s left down", b) << button << QPoint(-50, 30) << int(DragGesture::PreviousView);
            // With only 8 pixels downward, the drag recentres instead of zooming to a window.
            QTest::addRow("%s right 8 down", b) << button << QPoint(50, 8) << int(DragGesture::Recentre);
        }
    }

    void dragsAreToldApartByDirection()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, offset);
        QFETCH(int, gesture);
        showOn(viewFile());
        const ZoomView fitted = view();
        const QPoint cursor(w() / 3, h() / 3);
        // After this notch the current view differs from the extents, and the fitted view is saved
        // as the previous one.
        sendWheel(image(), cursor, 120); // a view apart from the extents; the fitted one saved
        const ZoomView zoomed = view();
        const QPoint from(w() / 2, h() / 2);
        const QPoint to = from + offset;
        // Both ends are converted before the drag, in the zoomed view that the gesture starts
        // from.
        const TAcadPoint a = toCad(from);
        const TAcadPoint b = toCad(to);
        drag(button, from, to);
        QVERIFY(!m_form->g_ZoomFlag);
        const TAcadPoint midpoint {(a.x + b.x) / 2, (a.y + b.y) / 2, 0.0};
        switch (DragGesture(gesture)) {
        case DragGesture::ZoomWindow:
            // The height is a.y - b.y because image y grows downward while drawing y grows upward,
            // so a downward drag gives b.y below a.y.
            QCOMPARE(view(), (ZoomView {midpoint, b.x - a.x, a.y - b.y}));
            QCOMPARE(previousView(), zoomed);
            break;
        case DragGesture::ZoomExtents:
            QCOMPARE(view(), fitted);
            QCOMPARE(previousView(), zoomed);
            break;
        case DragGesture::ZoomOut:
            // Zoom out keeps the centre and doubles both sizes.
            QCOMPARE(view(), (ZoomView {zoomed.centre, zoomed.width * 2, zoomed.height * 2}));
            QCOMPARE(previousView(), zoomed);
            break;
        case DragGesture::PreviousView:
            QCOMPARE(view(), fitted);
            // Previous view does not save the current view, so repeating the drag returns the
            // fitted view again.
            drag(button, from, to); // the same view again: the current one was not saved
            QCOMPARE(view(), fitted);
            break;
        case DragGesture::Recentre:
            QCOMPARE(view(), (ZoomView {midpoint, zoomed.width, zoomed.height}));
            // Recentre keeps the size and leaves the previous view as the wheel saved it.
            QCOMPARE(previousView(), fitted);
            break;
        }
        const double o = scale();
        // After each gesture the status shows the visible width and height, the image size times
        // the scale.
        QCOMPARE(status(), VisibleSizeText(w() * o, h() * o));
        // The aqua corner shows that the picture was redrawn by the off-screen repaint.
        QCOMPARE(picture().pixel(0, 0), Aqua); // repainted off-screen
    }

    void theRubberBandInvertsAndMovesOnlyWhenBothCoordinatesChange()
    {
        showOn(viewFile());
        const QImage fresh = picture();
        const QPoint from(20, 20);
        sendMouse(image(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        // A left press without Shift starts the rubber band.
        QVERIFY(m_form->g_ZoomFlag);
        sendMouse(image(), QEvent::MouseMove, {120, 90}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_form->g_OldPt, QPoint(120, 90));
        // The band's top edge: each pixel inverted (a thick pen, so the edge's row itself).
        const QPoint top(70, 20);
        // XOR with 0x00FFFFFF inverts red, green and blue and keeps alpha; (70, 20) lies on the
        // band's top row, between x 20 and 120.
        QCOMPARE(picture().pixel(top), fresh.pixel(top) ^ 0x00FFFFFFu);
        // Only x changes: the band stays where it was.
        sendMouse(image(), QEvent::MouseMove, {140, 90}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_form->g_OldPt, QPoint(120, 90));
        const QPoint right(119, 60);
        QCOMPARE(picture().pixel(right), fresh.pixel(right) ^ 0x00FFFFFFu);
        // Both coordinates changed, so the band moves and the old right edge returns to its fresh
        // pixel.
        sendMouse(image(), QEvent::MouseMove, {140, 100}, Qt::NoButton, Qt::LeftButton);
        QCOMPARE(m_form->g_OldPt, QPoint(140, 100));
        QCOMPARE(picture().pixel(right), fresh.pixel(right));
    }

    void theMiddleButtonPansWithAFastPreview()
    {
        showOn(viewFile());
        const ZoomView start = view();
        const QImage fresh = picture();
        const QPoint from(w() / 2, h() / 2);
        const QPoint to = from + QPoint(40, 30);
        const TAcadPoint a = toCad(from);
        const TAcadPoint b = toCad(to);
        // A middle press starts a pan.
        sendMouse(image(), QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
        QVERIFY(m_form->g_PanFlag);
        sendMouse(image(), QEvent::MouseMove, to, Qt::NoButton, Qt::MiddleButton);
        // The preview draws the picture shifted but leaves the view and the cross-hair flag alone.
        QCOMPARE(view(), start); // the preview leaves the view alone
        QVERIFY(!m_form->mvflag);
        // The preview shows the drawing moved: the lower line's pixel is now at its moved place.
        const QPoint moved = toPixel({100.0, 0.0, 0.0}) + QPoint(40, 30);
        QVERIFY(picture() != fresh);
        QCOMPARE(picture().pixel(moved), Red);
        sendMouse(image(), QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
        QVERIFY(!m_form->g_PanFlag);
        // On release the centre comes from PanCentre of the start centre and the two drawing
        // points, and the size is kept.
        QCOMPARE(view(), (ZoomView {PanCentre(start.centre, a, b), start.width, start.height}));
        // The pan saves no previous view, and none existed before, so it is still the default
        // ZoomView.
        QCOMPARE(previousView(), ZoomView {});
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);
    }

    void theCrossHairFollowsAndTheCoordinatesShow()
    {
        showOn(viewFile());
        const QImage fresh = picture();
        sendMouse(image(), QEvent::MouseMove, {60, 70}, Qt::NoButton, Qt::NoButton);
        QVERIFY(m_form->mvflag);
        QCOMPARE(m_form->mvx, 60);
        QCOMPARE(m_form->mvy, 70);
        // The cross-hair is XORed in green, the vertical line checked at column 59 and the
        // horizontal line at row 69, one less than the cursor's 60 and 70.
        const QRgb green = 0x00008000;
        QCOMPARE(picture().pixel(59, 5), fresh.pixel(59, 5) ^ green);
        QCOMPARE(picture().pixel(5, 69), fresh.pixel(5, 69) ^ green);
        // The status uses ReadoutScale for the visible size, not ViewScale.
        const double o
            = ReadoutScale(m_form->m_view.width, m_form->m_view.height, w(), h(), m_form->g_DispScale);
        QCOMPARE(status(), CoordinateText(w() * o, h() * o, toCad({60, 70})));
        // With Shift the cross-hair moves and the status line stays.
        const QString before = status();
        // With Shift the old lines at column 59 are restored and new ones drawn at 79, while the
        // status text is kept.
        sendMouse(image(), QEvent::MouseMove, {80, 90}, Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(status(), before);
        QCOMPARE(picture().pixel(59, 5), fresh.pixel(59, 5));
        QCOMPARE(picture().pixel(79, 5), fresh.pixel(79, 5) ^ green);
    }

    void shiftPressPicksAndShiftReleaseMeasures_data()
    {
        // x and y are drawing coordinates. kind is the 1-based number of the mvret field expected
        // to hit. An empty press status means the status stays as the load left it.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pressStatus");
        QTest::addColumn<QString>("releaseStatus");
        // Pressing on a line leaves the status alone; the release then shows its length of 200.
        QTest::addRow("line") << 100.0 << 3.0 << int(PickKind::Line) << QString()
                              << u"[WALL] 長さ = 200.000"_s;
        QTest::addRow("circle") << 50.0 << 77.0 << int(PickKind::Circle) << u"[WALL] 円半径 = 25.000"_s
                                << u"[WALL] 円半径 = 25.000"_s;
        QTest::addRow("arc") << 150.0 << 72.0 << int(PickKind::Arc) << u"[ARCS] 円弧半径 = 20.000"_s
                             << u"[ARCS] 円弧半径 = 20.000"_s;
        QTest::addRow("text") << 101.0 << 21.0 << int(PickKind::Text) << u"[TEXTS] 文字高さ = 5.000 \"ABC\""_s
                              << u"[TEXTS] 文字高さ = 5.000 \"ABC\""_s;
        // The line of layer OFF passes through here; it is off, so the circle is nearer.
        QTest::addRow("hidden layer") << 100.0 << 50.0 << int(PickKind::Circle) << u"[WALL] 円半径 = 25.000"_s
                                      << u"[WALL] 円半径 = 25.000"_s;
    }

    void shiftPressPicksAndShiftReleaseMeasures()
    {
        QFETCH(double, x);
        QFETCH(double, y);
        QFETCH(int, kind);
        QFETCH(QString, pressStatus);
        QFETCH(QString, releaseStatus);
        showOn(viewFile());
        const QString loadStatus = status();
        const QImage fresh = picture();
        const QPoint at = toPixel({x, y, 0.0});
        sendMouse(image(), QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::ShiftModifier);
        // The mvret field numbered kind holds 0; the other three hold -1.
        const int expected[] = {-1, -1, -1, -1};
        std::vector<int> indices {m_form->mvret1, m_form->mvret2, m_form->mvret3, m_form->mvret4};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(indices[static_cast<std::size_t>(i)], i + 1 == kind ? 0 : expected[i]);
        }
        QCOMPARE(status(), pressStatus.isEmpty() ? loadStatus : pressStatus);
        QVERIFY2(!m_form->g_ZoomFlag, "a pick is no drag");
        // Counts every pixel that differs from the fresh picture; more than 50 shows the thick
        // inverted highlight.
        const int changed = [&] {
            int n = 0;
            for (int py = 0; py < h(); ++py) {
                for (int px = 0; px < w(); ++px) {
                    n += picture().pixel(px, py) != fresh.pixel(px, py) ? 1 : 0;
                }
            }
            return n;
        }();
        QVERIFY2(changed > 50, "the thick inverted highlight");
        sendMouse(image(), QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::ShiftModifier);
        QCOMPARE(status(), releaseStatus);
        // The release restores the picture exactly.
        QVERIFY2(picture() == fresh, "the release removes the highlight");
    }

    void aSecondLineMeasuresTheDistanceToTheFirst()
    {
        showOn(viewFile());
        // Points 2 units inside the lower and upper WALL lines, at y 2 and y 98.
        const QPoint lower = toPixel({100.0, 2.0, 0.0});
        const QPoint upper = toPixel({60.0, 98.0, 0.0});
        drag(Qt::LeftButton, lower, lower, Qt::ShiftModifier);
        QCOMPARE(status(), u"[WALL] 長さ = 200.000"_s);
        drag(Qt::LeftButton, upper, upper, Qt::ShiftModifier);
        // A second line adds the distance between the two lines, at y 0 and y 100, which is 100.
        QCOMPARE(status(), u"[WALL] 長さ = 200.000 相互距離 = 100.000"_s);
        // OldPickLine holds the last picked line, the upper one, so it starts at y 100.
        QCOMPARE(m_form->OldPickLine.st.y, 100.0);
    }

    void layerCheckMarksSwitchLayersAndAClickBlinks()
    {
        showOn(viewFile());
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);
        int paints = 0;
        // Counts paint events on the image; returning false still delivers them.
        struct PaintCounter : QObject {
            int& count;
            explicit PaintCounter(int& c)
                : count(c)
            {
            }
            bool eventFilter(QObject*, QEvent* event) override
            {
                count += event->type() == QEvent::Paint ? 1 : 0;
                return false;
            }
        } counter(paints);
        image()->installEventFilter(&counter);
        // Unchecking WALL by its check box also selects it: it blinks, then the drawing comes back
        // without it.
        const int wall = 4;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkRect(wall).center());
        QCOMPARE(layerCheck(*list(), wall), Qt::Unchecked);
        QVERIFY(!layerVisible(u"WALL"_s));
        // At least seven paints come from the blink before the final repaint.
        QVERIFY2(paints >= 7, qPrintable(QString::number(paints)));
        QCOMPARE(countPixels(picture(), Red), 0);
        // This repaint draws no aqua frame, so the corner is black.
        QCOMPARE(picture().pixel(0, 0), Black); // this repaint has no frame
        // A layer with nothing to draw: the check states change, the picture does not.
        const QImage before = picture();
        // Row 1 is EMPTY; with nothing to draw, the picture stays the same.
        const int empty = 1;
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkRect(empty).center());
        QVERIFY(!layerVisible(u"EMPTY"_s));
        QVERIFY(picture() == before);
        // Checking WALL again shows it at the next repaint.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, checkRect(wall).center());
        QVERIFY(layerVisible(u"WALL"_s));
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);
        // A click on a name blinks that layer and leaves its check mark.
        const int arcs = 0;
        paints = 0;
        const QRect name = layerRect(*list(), arcs);
        QTest::mouseClick(
            list()->viewport(), Qt::LeftButton, {}, QPoint(name.right() - 10, name.center().y()));
        QCOMPARE(currentLayerRow(*list()), arcs);
        QCOMPARE(layerCheck(*list(), arcs), Qt::Checked);
        QVERIFY2(paints >= 7, qPrintable(QString::number(paints)));
        // The arc's top at (150, 70) is drawn in opaque green, 0xFF00FF00, after the blink.
        QCOMPARE(picture().pixel(toPixel({150.0, 70.0, 0.0})), 0xFF00FF00u); // the arc's top, green
        // Removed before counter goes out of scope.
        image()->removeEventFilter(&counter);
    }

    void layerItemsAreDrawnOnTheirColourWithABorder()
    {
        showOn(viewFile());
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const QRect item = layerRect(*list(), 4); // WALL, red
        const QImage shot = list()->viewport()->grab().toImage();
        // The border width comes from SwatchBorder of the form's dispScale; x lies inside the
        // item, 2 pixels left of the border.
        const int b = SwatchBorder(m_form->dispScale);
        const int x = item.right() - b - 2;
        // The row just inside the border is red, and the rows just outside it are not.
        QCOMPARE(shot.pixel(x, item.top() + b + 1), Red);
        QVERIFY(shot.pixel(x, item.top() + b - 1) != Red);
        QVERIFY(shot.pixel(x, item.bottom() - b + 1) != Red);
        // The white layer EMPTY is drawn on black, its name not in black.
        const QRect whiteItem = layerRect(*list(), 1);
        // The white layer's item background is black.
        QCOMPARE(shot.pixel(whiteItem.right() - b - 2, whiteItem.center().y()), Black);
        bool written = false;
        // Scans right of the check box for any pixel lighter than gray 128, which shows the name
        // is drawn light.
        for (int px = checkRect(1).right() + 2; px < whiteItem.right(); ++px) {
            for (int py = whiteItem.top(); py <= whiteItem.bottom(); ++py) {
                written = written || qGray(shot.pixel(px, py)) > 128;
            }
        }
        QVERIFY(written);
    }

    void theColourButtonTogglesWhite()
    {
        showOn(viewFile());
        auto* button = m_form->findChild<QToolButton*>(u"SpeedButton1"_s);
        const QPoint lowerLine = toPixel({100.0, 0.0, 0.0});
        QTest::mouseClick(button, Qt::LeftButton);
        // g_CoSw 1 draws every line in white.
        QCOMPARE(m_form->g_CoSw, 1);
        QCOMPARE(picture().pixel(lowerLine), White);
        QCOMPARE(picture().pixel(0, 0), Black); // no frame until the next off-screen repaint
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(m_form->g_CoSw, 0);
        QCOMPARE(picture().pixel(lowerLine), Red);
    }

    void resizeAndSplitterRefitTheSameView()
    {
        showOn(viewFile());
        QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
        const ZoomView start = view();
        // The resize redraws the picture at the new image size and keeps the view.
        m_form->resize(800, 500);
        QCOMPARE(picture().size(), image()->size());
        QCOMPARE(view(), start);
        QCOMPARE(picture().pixel(toPixel({100.0, 0.0, 0.0})), Red);

        auto* splitter = m_form->findChild<QSplitter*>(u"Splitter1"_s);
        QSplitterHandle* handle = splitter->handle(1);
        const int widthBefore = image()->width();
        QSignalSpy moved(splitter, &QSplitter::splitterMoved);
        // Events go in the handle's coordinates: from x 3 to -47 moves it 50 pixels left, and the
        // image narrows by 50.
        sendMouse(handle, QEvent::MouseButtonPress, {3, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, {-47, 10}, Qt::NoButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, {-47, 10}, Qt::LeftButton, Qt::NoButton);
        QVERIFY(!moved.isEmpty());
        QCOMPARE(image()->width(), widthBefore - 50);
        QCOMPARE(picture().size(), image()->size());
        // The right-most column is aqua, so the frame was redrawn at the new width.
        QCOMPARE(picture().pixel(image()->width() - 1, 0), Aqua);
        QCOMPARE(view(), start);
    }

    void aDroppedDxfFileOpens()
    {
        // A different drawing is shown first, so the caption change proves that the drop loaded
        // view.dxf.
        showOn(write(u"first.dxf"_s, manyLines(3)));
        const QString path = viewFile();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPoint at(20, 20);
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(m_form.get(), &drop);
        // The load runs after the drop event returns; QTRY waits for it.
        QTRY_COMPARE(m_form->windowTitle(), u"view.dxf ( 200 x 100 )"_s);
        QCOMPARE(m_form->dxfFileName(), path);

        QMimeData text;
        text.setUrls({QUrl::fromLocalFile(write(u"notes.txt"_s, "x"))});
        QDragEnterEvent refused(at, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
        // The event starts ignored, so an accepted result would have to come from the form.
        refused.ignore();
        QApplication::sendEvent(m_form.get(), &refused);
        QVERIFY(!refused.isAccepted());
    }

    void anEmptyFileNameLeavesTheMouseHandlersIdle()
    {
        showOn(viewFile());
        // An empty name clears the caption and leaves the black-framed picture.
        m_form->MakeDxfZoomer(QString());
        QVERIFY(m_form->windowTitle().isEmpty());
        QVERIFY(blackPicture(picture(), true));
        // The press starts no zoom, and the later move leaves the status empty and draws no
        // cross-hair.
        sendMouse(image(), QEvent::MouseButtonPress, {30, 30}, Qt::LeftButton, Qt::LeftButton);
        QVERIFY(!m_form->g_ZoomFlag);
        m_form->findChild<QLineEdit*>(u"Edit1"_s)->setText(u"x"_s);
        sendMouse(image(), QEvent::MouseMove, {40, 40}, Qt::NoButton, Qt::LeftButton);
        QVERIFY(status().isEmpty());
        QVERIFY(!m_form->mvflag);
    }
};

} // namespace zelkova

// Runs every private slot in order, calling init before each one and cleanup after it.
QTEST_MAIN(zelkova::ViewerFormTest)
#include "viewer_form_test.moc"
