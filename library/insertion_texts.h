#pragma once

#include <optional>

#include <QString>

#include "cadlink/window_system.h"
#include "library/insertion_settings.h"

// The texts that insert a drawing of the library into the running CAD program, and the target
// chosen by the caption of the target menu item.
namespace zelkova {

// The CAD program that receives the texts.
enum class CadTarget {
    None, ///< the caption names no program: nothing is inserted
    Acad, ///< AutoCAD and programs with an Autodesk-style main window
    Brics, ///< BricsCAD
    Ijcad, ///< IJCAD
};

// The target named by the caption of the target menu item: the first of "Auto", "Brics" and "IJ"
// that occurs in it (letter case counts), None when none does.
CadTarget targetFromCaption(const QString& caption);

// The caption of the target menu item after the submenu item with itemCaption was chosen.
QString targetCaption(const QString& itemCaption);

// The character that cancels a running command in the target: Ctrl-C (U+0003) for AutoCAD,
// Escape (U+001B) otherwise; 0 for None.
char16_t cancelCharacter(CadTarget target);

// The message shown when the target program is not running; empty for None.
QString targetNotFoundMessage(CadTarget target);

// Why no CAD program can be reached on this desktop, empty when programs can be reached.
QString desktopUnreachableMessage(DesktopReach reach);

// The insert command for file: attribute prompts off, then the file inserted as a block with
// scale 1 and rotation 0, the path in double quotes with its backslashes single. Nothing when the
// path holds a double quote or a control character, which the unescaped quoted path cannot carry
// without ending the name early and typing the rest as commands.
std::optional<QString> insertCommandText(const QString& file);

// text as a LISP string literal: in double quotes, with every backslash and double quote escaped
// by a backslash and every control character written as a backslash and three octal digits, so
// the text can never end the string.
QString lispStringLiteral(const QString& text);

// The call of a LISP insertion function on file with two yes/no arguments (T or nil).
QString lispCallText(const QString& function, const QString& file, bool firstArgument, bool secondArgument);

// The loading of a LISP file.
QString lispLoadText(const QString& lispFile);

// What an insertion trigger inserts.
enum class InsertionKind {
    FromSettings, ///< a double-click on a cell: as the insertion settings say
    Command, ///< the insert command, whatever the settings
    Function1, ///< the call of function 1 with the arguments T and T
    Function2, ///< the call of function 2 with the arguments T and T
};

// The kind of the menu item of the given object name ("CAD2", "CAD3", "CAD4"): the digit at its
// fourth character; below 3 the insert command, 3 function 1, 4 function 2, nothing otherwise.
std::optional<InsertionKind> insertionKindOfMenuItem(const QString& objectName);

// The text an insertion of kind sends for file; nothing when the insert command refuses the
// file's path (see insertCommandText).
std::optional<QString> insertionText(
    InsertionKind kind, const InsertionSettings& settings, const QString& file);

// The LISP file the load command loads: lspName when it has a folder part, else lspName in
// programFolder.
QString lispLoadPath(const QString& lspName, const QString& programFolder);

// The caption of the LISP load item after the insertion settings were confirmed.
QString lispLoadCaptionAfterSettings(const QString& lspName);

} // namespace zelkova
