#include "app/viewer_alone.h"

#include <QApplication>
#include <QFileInfo>

#include "render/redraw.h"
#include "viewer/marimo_zoomer_form.h"

namespace zelkova {

int RunViewerAlone(const QString& fileName)
{
    TMarimoZoomerForm viewer;
    viewer.setDxfFullName(QFileInfo(fileName).absoluteFilePath());
    viewer.setColourMode(ColourModeOwn);
    viewer.show(); // the show loads the file
    return QApplication::exec();
}

} // namespace zelkova
