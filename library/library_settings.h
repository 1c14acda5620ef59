#pragma once

#include <optional>

#include <QString>

#include "library/insertion_settings.h"

// The main window's settings as the settings file holds them, with every default in this one
// place: the member initialisers below, the program's folder for the top folder, and (for a
// window place the file does not hold) the window's own size and a place centred on the screen.
namespace zelkova {

class IniFile;

struct LibrarySettings {
    std::optional<int> width; ///< [Form] Width; none: the window's design size
    std::optional<int> height; ///< [Form] Height
    std::optional<int> left; ///< [Form] Left; none: centred on the screen
    std::optional<int> top; ///< [Form] Top
    QString converterPath; ///< [ODA] FullName
    bool showConverter = false; ///< [ODA] dispFlag: the converter's window shown while it runs
    std::optional<QString> topDir; ///< [DWG] topDir: the top folder selected at start; none: not written
    QString target = QStringLiteral("ターゲット = BricsCAD"); ///< [CAD] target: the target menu's caption
    InsertionSettings insertion; ///< [Cad]; an empty LISP file or function name reads as its default
    bool clipPreviews = true; ///< [Image] Clip: previews cropped to the drawing ("拡大")
};

// The settings ini holds; what it lacks (or holds in a form that does not read) takes its
// default, the top folder programFolder.
LibrarySettings readLibrarySettings(const IniFile& ini, const QString& programFolder);

// Writes every setting into ini, keeping the spelling of keys it already holds. A window place
// that is not known is not written.
void writeLibrarySettings(IniFile& ini, const LibrarySettings& settings);

} // namespace zelkova
