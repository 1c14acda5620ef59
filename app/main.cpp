#include <QApplication>
#include <QIcon>

#include "app/program_start.h"
#include "app/viewer_alone.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelkova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelkova"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zelkova")));
    zelkova::applyProgramStyle(application);
    if (argc > 1) {
        // zelkova FILE.dxf: the viewer alone on that file.
        return zelkova::RunViewerAlone(zelkova::viewerFileArgument(argc, argv));
    }
    return zelkova::runLibraryBrowser();
}
