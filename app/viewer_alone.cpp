#include "app/viewer_alone.h"

#include <QApplication>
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
    return QCoreApplication::arguments().value(1);
#else
    return fileNameFromNative(QByteArrayView(argv[1]));
#endif
}

int RunViewerAlone(const QString& fileName)
{
    TMarimoZoomerForm viewer;
    viewer.openFile(QFileInfo(fileName).absoluteFilePath());
    return QApplication::exec();
}

} // namespace zelkova
