#pragma once

#include <string_view>

// How the windows of the supported CAD programs are recognised by title and class name. Every
// test compares exactly, letter case included; titles and class names are as read (at most
// MaxWindowNameLength units).
namespace zelkova {

// The class of the main window of AutoCAD-family programs, found by class alone.
inline constexpr std::u16string_view AcadMainWindowClass = u"AfxMDIFrame140u";

// The class of BricsCAD's main window, found by class alone.
inline constexpr std::u16string_view BricsMainWindowClass = u"BricscadMainWindow";

// Whether a title is that of an AutoCAD-family main window: it begins with "DWG TrueView ",
// "AutoCAD " or "Autodesk ".
bool hasAcadFamilyTitle(std::u16string_view title);

// Whether a title is that of IJCAD's main window: it begins with "IJCAD 20".
bool hasIjcadMainTitle(std::u16string_view title);

// Whether a top-level window is the main window of an AutoCAD-family program (AutoCAD, DWG
// TrueView, other Autodesk programs) when the class alone did not find one.
bool isAcadFamilyWindow(std::u16string_view title, std::u16string_view className);

// Whether a top-level window is IJCAD's main window.
bool isIjcadMainWindow(std::u16string_view title, std::u16string_view className);

// Whether a window inside IJCAD's main window is its command-line window.
bool isIjcadCommandLineWindow(std::u16string_view title, std::u16string_view className);

// Whether IJCAD's main window takes text as a copy-data message (its title names the
// "Intelli" edition) rather than typed into the command line.
bool ijcadTakesCopyData(std::u16string_view title);

} // namespace zelkova
