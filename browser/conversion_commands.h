#pragma once

#include <QString>

#include "library/dwg_conversion.h"

class QWidget;

// The window's side of the conversion commands: the dialog that registers the converter, the
// conversion with its busy cursor and messages, and the hand-off of the result to the viewer.
namespace zelkova {

// Asks the user for the converter program: "*.exe" files on Windows, any executable elsewhere.
// The chosen file's full path, or empty when cancelled. Goes through the file dialog seam.
QString chooseConverterProgram(QWidget* parent, const QString& currentConverter);

// Runs conversion.dxfForViewing under a busy cursor while the converter runs and shows its
// message, owned by owner. The DXF file to show, or empty when there is none.
QString convertForViewing(DwgConversion& conversion, const QString& converter, const QString& dwgPath,
    bool showWindow, QWidget* owner, const DwgConversion::StatusLine& status = {});

// Shows dxfPath in the viewer (a TMarimoZoomerForm): its file in colour mode 0, the window shown
// and the file loaded, so that a viewer that was already visible loads the new file as well.
template <typename Viewer> void handOffToViewer(Viewer& viewer, const QString& dxfPath)
{
    viewer.openFile(dxfPath);
}

} // namespace zelkova
