// The viewer window as a user meets it beyond the drawing itself: the layer list filled in one
// pass and used with the keyboard, the status line after each change of the view's size, and
// where the window opens, remembered in the settings file, in front of the main window.
#include <memory>

#include <QAbstractItemModel>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QSignalSpy>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include "dxf/color_mapping.h"
#include "render/offscreen_repaint.h"
#include "render/view_transform.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/viewer/layer_list_rows.h"
#include "tests/viewer/viewer_test_drawings.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/view_gestures.h"
#include "viewer/viewer_image.h"
#include "viewer/viewer_placement.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;
using namespace test::viewer;

class ViewerWindowTest : public QObject {
    Q_OBJECT

private:
    QString viewFile()
    {
        const QString path = m_dir.filePath(u"view.dxf"_s);
        QFile file(path);
        const QByteArray bytes = viewDrawing();
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write a fixture");
        }
        return path;
    }

    // Shows the window on a file and waits for the load that the show starts.
    void showOn(TMarimoZoomerForm& form, const QString& path)
    {
        form.setDxfFullName(path);
        form.setColourMode(0);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!form.isLoading() && form.windowTitle().contains(u" ( "_s));
    }

    ViewerImage* image() const { return m_form->findChild<ViewerImage*>(u"Image1"_s); }
    QListView* list() const { return m_form->findChild<QListView*>(u"CheckListBox1"_s); }
    QString status() const { return m_form->findChild<QLineEdit*>(u"Edit1"_s)->text(); }
    const QImage& picture() const { return image()->picture(); }

    bool layerVisible(const QString& name) const
    {
        const TDrawing& drawing = m_form->drawing();
        const int index = LayerIndexOf(drawing, name);
        return index >= 0 && drawing.LayerAry[static_cast<std::size_t>(index)].visible;
    }

    QTemporaryDir m_dir;
    std::unique_ptr<RecordingMessageBoxes> m_boxes;
    std::unique_ptr<TMarimoZoomerForm> m_form;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_boxes = std::make_unique<RecordingMessageBoxes>();
        m_form = std::make_unique<TMarimoZoomerForm>();
        m_form->resize(600, 400);
    }

    void cleanup()
    {
        m_form.reset();
        m_boxes.reset();
    }

    // The rows join the list whole, in one insertion: a change per row would have the list
    // handle a million changes for a million layers.
    void theLayerListIsFilledWithoutChangingItsItems()
    {
        QSignalSpy changed(list()->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(list()->model(), &QAbstractItemModel::rowsInserted);
        showOn(*m_form, viewFile());
        QCOMPARE(layerRows(*list()), 5);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(changed.count(), 0);
        QCOMPARE(layerName(*list(), 2), u"OFF"_s);
        QCOMPARE(layerCheck(*list(), 2), Qt::Unchecked);
        QCOMPARE(layerCheck(*list(), 4), Qt::Checked);
        QVERIFY(layerFlags(*list(), 4).testFlag(Qt::ItemIsUserCheckable));
    }

    // Arrows move through the layers; Space switches the current layer as a click on its check box
    // does: the check mark, the layer's visibility, the blink and the repaint.
    void theLayerListWorksWithTheKeyboard()
    {
        showOn(*m_form, viewFile());
        QListView* layers = list();
        const int wall = 4;
        const QRect wallItem = layerRect(*layers, wall);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        layers->setFocus();
        QVERIFY(layers->hasFocus());
        for (int i = 0; i <= wall; ++i) {
            QTest::keyClick(layers, Qt::Key_Down);
        }
        QCOMPARE(currentLayerRow(*layers), wall);
        QVERIFY(currentLayerSelected(*layers));
        // The current item is framed, so that the user sees where the arrows went: the frame's
        // dots invert the item's top edge.
        const QImage framed = layers->viewport()->grab().toImage();
        layers->clearFocus();
        const QImage unframed = layers->viewport()->grab().toImage();
        layers->setFocus();
        int inverted = 0;
        for (int x = wallItem.left(); x <= wallItem.right(); ++x) {
            const QRgb before = unframed.pixel(x, wallItem.top());
            inverted += framed.pixel(x, wallItem.top())
                    == qRgb(255 - qRed(before), 255 - qGreen(before), 255 - qBlue(before))
                ? 1
                : 0;
        }
        QVERIFY2(inverted >= wallItem.width() / 4, qPrintable(QString::number(inverted)));
        QTest::keyClick(layers, Qt::Key_Up);
        QCOMPARE(currentLayerRow(*layers), wall - 1);
        QTest::keyClick(layers, Qt::Key_Down);
        QVERIFY(countPixels(picture(), Red) > 0);

        QTest::keyClick(layers, Qt::Key_Space);
        QCOMPARE(layerCheck(*layers, wall), Qt::Unchecked);
        QVERIFY(!layerVisible(u"WALL"_s));
        QCOMPARE(countPixels(picture(), Red), 0);
        QCOMPARE(currentLayerRow(*layers), wall);

        // The same change made with the mouse in a second window gives the same picture.
        TMarimoZoomerForm clicked;
        clicked.resize(m_form->size());
        showOn(clicked, m_form->dxfFileName());
        auto* clickedLayers = clicked.findChild<QListView*>(u"CheckListBox1"_s);
        QTest::mouseClick(
            clickedLayers->viewport(), Qt::LeftButton, {}, layerCheckRect(*clickedLayers, wall).center());
        QCOMPARE(layerCheck(*clickedLayers, wall), Qt::Unchecked);
        QCOMPARE(clicked.findChild<ViewerImage*>(u"Image1"_s)->picture(), picture());

        QTest::keyClick(layers, Qt::Key_Space);
        QCOMPARE(layerCheck(*layers, wall), Qt::Checked);
        QVERIFY(layerVisible(u"WALL"_s));
        QVERIFY(countPixels(picture(), Red) > 0);
    }

    // The status line shows the visible size after each change of the view or of the image's
    // size, not the text of the last mouse move.
    void theStatusLineFollowsTheWheelTheSizeAndTheSplitter()
    {
        showOn(*m_form, viewFile());
        const auto visibleSize = [this](double viewWidth, double viewHeight) {
            const int w = picture().width();
            const int h = picture().height();
            const double o = ViewScale(viewWidth, viewHeight, w, h, ViewerFillFactor);
            return VisibleSizeText(w * o, h * o);
        };
        const QPoint centre(image()->width() / 2, image()->height() / 2);
        sendMouse(image(), QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        QVERIFY(status().contains(u" - X= "_s));
        sendWheel(image(), centre, 120);
        QCOMPARE(status(), visibleSize(100.0, 50.0));
        sendWheel(image(), centre, -120);
        QCOMPARE(status(), visibleSize(200.0, 100.0));

        sendMouse(image(), QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        m_form->resize(900, 450);
        QCOMPARE(picture().size(), image()->size());
        QCOMPARE(status(), visibleSize(200.0, 100.0));
        const QString wide = status();

        sendMouse(image(), QEvent::MouseMove, centre, Qt::NoButton, Qt::NoButton);
        auto* splitter = m_form->findChild<QSplitter*>(u"Splitter1"_s);
        QSplitterHandle* handle = splitter->handle(1);
        sendMouse(handle, QEvent::MouseButtonPress, {3, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, {-197, 10}, Qt::NoButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, {-197, 10}, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(picture().size(), image()->size());
        QCOMPARE(status(), visibleSize(200.0, 100.0));
        QVERIFY(status() != wide); // a narrower image shows another width of the drawing
    }

    // At its first show the window takes half the screen, centred, not its design size.
    void aFirstShowTakesHalfTheScreenCentred()
    {
#ifdef _WIN32
        QSKIP("under Wine the first show keeps the window's own size (367x148), not half the screen");
#endif
        TMarimoZoomerForm fresh;
        fresh.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fresh));
        const QRect screen = fresh.screen()->availableGeometry();
        QCOMPARE(fresh.size(), screen.size() / 2);
        QCOMPARE(QRect(fresh.pos(), fresh.size()).center(), screen.center());
        QCOMPARE(fresh.findChild<QWidget*>(u"Panel1"_s)->width(), 100);
        // Nothing stored and nothing shown: the settings file keeps no section of the viewer.
        TMarimoZoomerForm hidden;
        IniFile ini;
        hidden.storePlacement(ini);
        QVERIFY(ini.content().lines.isEmpty());
    }

    // The size, place and splitter stored in the settings file are taken at the first show (kept
    // on the screen) and written back as the user left them; other keys keep their lines.
    void thePlacementIsRestoredAndStored()
    {
        TextFileContent content;
        content.lines = QStringList {u"[Form]"_s, u"Width=274"_s, u"[Viewer]"_s, u"Left=30"_s, u"Top=40"_s,
            u"Width=500"_s, u"Height=300"_s, u"PanelWidth=150"_s};
        IniFile ini(content);
        TMarimoZoomerForm viewer;
        viewer.restorePlacement(ini);
        showOn(viewer, viewFile());
        QCOMPARE(viewer.pos(), QPoint(30, 40));
        QCOMPARE(viewer.size(), QSize(500, 300));
        auto* panel = viewer.findChild<QWidget*>(u"Panel1"_s);
        QCOMPARE(panel->width(), 150);

        viewer.move(60, 70);
        viewer.resize(520, 310);
        auto* splitter = viewer.findChild<QSplitter*>(u"Splitter1"_s);
        QSplitterHandle* handle = splitter->handle(1);
        sendMouse(handle, QEvent::MouseButtonPress, {3, 10}, Qt::LeftButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseMove, {-37, 10}, Qt::NoButton, Qt::LeftButton);
        sendMouse(handle, QEvent::MouseButtonRelease, {-37, 10}, Qt::LeftButton, Qt::NoButton);
        const int panelWidth = panel->width();
        QVERIFY(panelWidth > 150);
        viewer.storePlacement(ini);
        QCOMPARE(ReadViewerPlacement(ini), (ViewerPlacement {QRect(60, 70, 520, 310), panelWidth}));
        QCOMPARE(ini.content().lines.mid(0, 3), (QStringList {u"[Form]"_s, u"Width=274"_s, u"[Viewer]"_s}));
        QCOMPARE(ini.content().lines.size(), 8);

        // A placement off the screen and too large comes back onto it.
        const QRect screen = viewer.screen()->availableGeometry();
        WriteViewerPlacement(ini, {QRect(screen.right() + 500, -900, 16384, 100), 100000});
        TMarimoZoomerForm second;
        second.restorePlacement(ini);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        // As wide as the screen allows: all of it, less the frame where a window manager draws one.
        constexpr int FrameAllowance = 16;
        QVERIFY2(second.width() <= screen.width() && second.width() >= screen.width() - FrameAllowance,
            qPrintable(u"%1 wide on a screen %2 wide"_s.arg(second.width()).arg(screen.width())));
        QCOMPARE(second.height(), 148); // the design height at least
        QVERIFY(screen.contains(QRect(second.pos(), second.size())));
        QVERIFY(second.findChild<QWidget*>(u"Panel1"_s)->width() < screen.width());
    }

    // The viewer stays in front of the window that opened it.
    void theViewerStaysInFrontOfItsOwner()
    {
        QWidget owner;
        owner.show();
        QVERIFY(QTest::qWaitForWindowExposed(&owner));
        m_form->keepInFrontOf(&owner);
        showOn(*m_form, viewFile());
        QVERIFY(m_form->windowHandle() != nullptr);
        QCOMPARE(m_form->windowHandle()->transientParent(), owner.windowHandle());
        // X11 window managers hear of the owner only for a window of the dialog kind.
        QCOMPARE(m_form->windowType(), Qt::Dialog);
        QVERIFY(m_form->windowFlags().testFlag(Qt::WindowMinMaxButtonsHint));
    }
};

} // namespace zelkova

QTEST_MAIN(zelkova::ViewerWindowTest)
#include "viewer_window_test.moc"
