// The viewer under a display scale of 200 %: the drawing is drawn at the screen's own pixels,
// not at half of them and then enlarged, and the mouse meets the drawing where it is shown.
#include <memory>

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include "dxf/acad_point.h"
#include "dxf/point_arithmetic.h"
#include "render/offscreen_repaint.h"
#include "render/primitives.h"
#include "render/view_transform.h"
#include "tests/support/recording_message_boxes.h"
#include "tests/viewer/viewer_test_drawings.h"
#include "viewer/marimo_zoomer_form.h"
#include "viewer/view_gestures.h"
#include "viewer/viewer_image.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;
using namespace test::viewer;

class ViewerDevicePixelsTest : public QObject {
    Q_OBJECT

public:
    static void initMain() { qputenv("QT_SCALE_FACTOR", "2"); }

private slots:
    void theDrawingHasTheScreensPixels()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(u"view.dxf"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(viewDrawing()), viewDrawing().size());
        file.close();
        RecordingMessageBoxes boxes;

        TMarimoZoomerForm form;
        form.resize(600, 400);
        form.setDxfFullName(path);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTRY_VERIFY(!form.isLoading() && form.windowTitle().contains(u" ( "_s));
        auto* image = form.findChild<ViewerImage*>(u"Image1"_s);
        QCOMPARE(image->devicePixelRatio(), 2.0);
        QCOMPARE(image->picture().size(), image->size() * 2);

        // The lower line of WALL, as the screen shows it: one pixel of the screen high, where an
        // enlarged picture would show it two pixels high.
        const QSize pictureSize = image->picture().size();
        const double o = ViewScale(200.0, 100.0, pictureSize.width(), pictureSize.height(), ViewerFillFactor);
        const QPoint centre(pictureSize.width() / 2, pictureSize.height() / 2);
        const QPoint onLine = WorldToScreen(SubPointsXY({100.0, 0.0, 0.0}, {100.0, 50.0, 0.0}), o, centre);
        const QImage shown = image->grab().toImage();
        QCOMPARE(shown.size(), pictureSize);
        int red = 0;
        for (int y = onLine.y() - 3; y <= onLine.y() + 3; ++y) {
            red += shown.pixel(onLine.x(), y) == Red ? 1 : 0;
        }
        QCOMPARE(red, 1);
        QCOMPARE(shown.pixel(onLine), Red);

        // The mouse, given in Qt's units, is read out at the picture's pixel under it.
        const QPoint at(101, 77);
        sendMouse(image, QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        const TAcadPoint p = ScreenToCad({100.0, 50.0, 0.0}, 200.0, 100.0, at * 2, pictureSize.height(),
            pictureSize.width(), ViewerFillFactor);
        QCOMPARE(form.findChild<QLineEdit*>(u"Edit1"_s)->text(),
            CoordinateText(pictureSize.width() * o, pictureSize.height() * o, p));
    }
};

} // namespace zelkova

QTEST_MAIN(zelkova::ViewerDevicePixelsTest)
#include "viewer_device_pixels_test.moc"
