#include "app/viewer_alone.h"

#include <QApplication>
#include <QFileInfo>

#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

int RunViewerAlone(const QString& fileName)
{
    TMarimoZoomerForm viewer;
    viewer.openFile(QFileInfo(fileName).absoluteFilePath());
    return QApplication::exec();
}

} // namespace zelkova
