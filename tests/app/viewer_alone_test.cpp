#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include "app/viewer_alone.h"
#include "tests/viewer/viewer_test_drawings.h"

namespace zelkova {

// The viewer started alone on a drawing, as `zelkova FILE.dxf` starts it.
class ViewerAloneTest : public QObject {
    Q_OBJECT

private slots:
    void endsWhenClosedWhileItsDrawingLoads();
};

void ViewerAloneTest::endsWhenClosedWhileItsDrawingLoads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("plan.dxf"));
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    QVERIFY(out.write(test::viewer::viewDrawing()) > 0);
    out.close();

    // Due at the first events the load lets through for its progress bar: the window is closed
    // as a user closes it, before the drawing is shown.
    bool closedWhileLoading = false;
    QTimer::singleShot(0, [&closedWhileLoading] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->isVisible()) {
                closedWhileLoading = window->close();
            }
        }
    });
    // Ends a loop left running with no window, so that the failure shows instead of a hang.
    bool leftRunning = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&leftRunning] {
        leftRunning = true;
        QApplication::quit();
    });
    watchdog.start(10000);

    const int status = RunViewerAlone(file);
    QVERIFY(closedWhileLoading);
    QVERIFY2(!leftRunning, "the program went on running after its only window was closed");
    QCOMPARE(status, 0);
}

} // namespace zelkova

QTEST_MAIN(zelkova::ViewerAloneTest)
#include "viewer_alone_test.moc"
