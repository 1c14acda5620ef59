#include <QApplication>
#include <QIcon>
#include <QStringList>

#include "app/program_start.h"
#include "app/viewer_alone.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelkova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelkova"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zelkova")));
    zelkova::applyProgramStyle(application);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        // zelkova FILE.dxf: the viewer alone on that file.
        return zelkova::RunViewerAlone(arguments.at(1));
    }
    return zelkova::runLibraryBrowser();
}
