#pragma once

#include <string_view>

// How the CAD programs' main windows are recognised on a Linux desktop, where they do not carry
// the class names they have on Windows. These rules come after the Windows ones, never instead.
namespace zelkova {

enum class CadProgram {
    Acad, ///< AutoCAD and the other programs with an Autodesk-style main window
    Brics, ///< BricsCAD
    Ijcad, ///< IJCAD
};

// The executable of the program's Windows build ("acad.exe", "bricscad.exe", "ijcad.exe"). Wine
// gives each X11 window of a Windows program the executable's name as its class.
std::u16string_view windowsExecutableName(CadProgram program);

// Whether a top-level window is the program's main window as Wine shows it: its class is the
// executable's name (any letter case), and its title passes the program's Windows title test
// (AutoCAD: "AutoCAD ", "Autodesk " or "DWG TrueView " at the start; IJCAD: "IJCAD 20" at the
// start; BricsCAD: any title). A window whose title reads as empty never matches.
bool isWineCadWindow(CadProgram program, std::u16string_view title, std::u16string_view className);

// Whether a top-level window is the main window of BricsCAD for Linux: its title begins with
// "BricsCAD" (letter case included), whatever its class.
bool isNativeBricsWindow(std::u16string_view title, std::u16string_view className);

} // namespace zelkova
