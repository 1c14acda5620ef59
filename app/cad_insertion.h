#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <QString>

#include "app/insertion_settings.h"
#include "cadlink/window_system.h"

class QWidget;

// Inserting a drawing of the library into the running CAD program: the command texts, the target
// chosen by the caption of the target menu item, and their delivery through the CAD link.
namespace zelkova {

class CadLink;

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

// Types the insertion commands into the target CAD program: first the target's cancel character
// alone, which also tells whether the program runs (a program that does not answer within the
// CAD link's time limit counts as not running), then after a pause of 100 ms the text followed by
// a carriage return. Messages go through the message box seam.
class CadInserter final {
public:
    // Waits for the given time between the cancel character and the text.
    using Pause = std::function<void(std::chrono::milliseconds)>;

    // What became of one command.
    enum class Outcome {
        Delivered, ///< the cancel character and the text were sent
        NothingToSend, ///< no file, a file that is gone, or no text: silently nothing
        NoTarget, ///< the target caption names no program: silently nothing
        ProgramMissing, ///< the target program is not running (or not answering); message shown
        DesktopUnreachable, ///< no CAD link built, or no display to type into; message shown
        UnsafeName, ///< the insert command cannot carry the file's path; message shown
        LispFileMissing, ///< the LISP file to load does not exist; message shown
    };

    // Delivers to the CAD programs of this desktop (createPlatformWindowSystem).
    CadInserter();
    // Delivers through windows, which must outlive the inserter; pause defaults to a sleep during
    // which the window answers nothing.
    explicit CadInserter(WindowSystem& windows, Pause pause = {});
    ~CadInserter();
    CadInserter(const CadInserter&) = delete;
    CadInserter& operator=(const CadInserter&) = delete;

    // The double-click on a cell and the three insertion menu commands: inserts file (empty
    // when no file is chosen) as kind says into the target named by targetCaption.
    Outcome insertDrawing(const QString& targetCaption, InsertionKind kind, const InsertionSettings& settings,
        const QString& file, QWidget* parent);

    // The LISP load command: loads lispLoadPath(lspName, programFolder).
    Outcome loadLisp(
        const QString& targetCaption, const QString& lspName, const QString& programFolder, QWidget* parent);

    // Delivers text (nothing when empty) to the target named by targetCaption.
    Outcome deliver(const QString& targetCaption, const QString& text, QWidget* parent);

private:
    bool send(CadTarget target, std::u16string_view text);

    std::unique_ptr<WindowSystem> m_ownedWindows;
    WindowSystem* m_windows;
    std::unique_ptr<CadLink> m_link;
    Pause m_pause;
};

} // namespace zelkova
