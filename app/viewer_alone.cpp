#include "app/viewer_alone.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/text/file_names.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

QString viewerFileArgument(int argc, const char* const* argv)
{
    if (argc < 2 || argv[1] == nullptr) {
        return {};
    }
#ifdef Q_OS_WIN
    // The bytes of argv are in the ANSI code page there; Qt's own list holds the real name.
    return QFileInfo(QCoreApplication::arguments().value(1)).absoluteFilePath();
#else
    // Made absolute by joining the texts: QFileInfo would pass the name through the locale's
    // encoding and lose the bytes kept.
    const QString name = fileNameFromNative(QByteArrayView(argv[1]));
    return QDir::isAbsolutePath(name) ? name : QDir::currentPath() + u'/' + name;
#endif
}

int RunViewerAlone(const QString& fileName)
{
    TMarimoZoomerForm viewer;
    viewer.openFile(fileName); // already absolute, with the bytes of its name kept
    // The load runs before the event loop, so a window closed while its drawing loaded asked to
    // quit when there was no loop to quit: the loop would run on with no window.
    if (!viewer.isVisible()) {
        return 0;
    }
    return QApplication::exec();
}

} // namespace zelkova
