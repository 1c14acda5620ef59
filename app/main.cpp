#include <QApplication>

#include "app/program_start.h"
#include "viewer/marimo_zoomer_form.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    if (argc <= 1) {
        return zelkova::runLibraryBrowser(application);
    }
    zelkova::TMarimoZoomerForm viewer;
    viewer.setDxfFullName(QString::fromLocal8Bit(argv[1]));
    viewer.show();
    return QApplication::exec();
}
