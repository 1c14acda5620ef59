#include <QApplication>

#include "viewer/marimo_zoomer_form.h"

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    zelkova::TMarimoZoomerForm viewer;
    if (argc > 1) {
        viewer.setDxfFullName(QString::fromLocal8Bit(argv[1]));
    }
    viewer.show();
    return QApplication::exec();
}
