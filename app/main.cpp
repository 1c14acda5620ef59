#include <QApplication>
#include <QStringList>

#include "app/viewer_alone.h"
#include "viewer/marimo_zoomer_form.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 1) {
        // zelkova FILE.dxf: the viewer alone on that file.
        return zelkova::RunViewerAlone(arguments.at(1));
    }
    zelkova::TMarimoZoomerForm viewer;
    viewer.show();
    return QApplication::exec();
}
