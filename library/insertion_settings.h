#pragma once

#include <QString>

// How a double-click inserts a drawing into the CAD program, and which LISP file the load
// command loads: the main window's members that the settings file stores and the insertion
// settings dialog edits.
namespace zelkova {

struct InsertionSettings {
    QString lspName = QStringLiteral("PRUNEZQ508.lsp"); ///< LISP file of the load command
    QString funcName1 = QStringLiteral("pqa_dxfIn_exp"); ///< LISP insertion function 1
    QString funcName2 = QStringLiteral("pqa_dxfIn_cut"); ///< LISP insertion function 2
    bool cutFlag = true; ///< first argument of function 2
    bool repeatFlag = true; ///< second argument of function 2
    bool expFlag = false; ///< first argument of function 1
    bool purgeFlag = false; ///< second argument of function 1
    bool useLspFlag = true; ///< insert by a LISP call instead of the insert command
    bool useFunc1Flag = false; ///< the LISP call uses function 1
    bool useFunc2Flag = true; ///< the LISP call uses function 2
};

} // namespace zelkova
