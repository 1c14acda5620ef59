#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

#include <QString>

#include "library/insertion_settings.h"
#include "library/insertion_texts.h"

// Delivering the insertion texts to the running CAD program through the CAD link.
namespace zelkova {

class CadLink;

// What became of one command.
enum class InsertionOutcome {
    Delivered, ///< the cancel character and the text were sent
    NothingToSend, ///< no file, a file that is gone, or no text: silently nothing
    NoTarget, ///< the target caption names no program: silently nothing
    ProgramMissing, ///< the target program is not running (or not answering)
    DesktopUnreachable, ///< no CAD link built, or no display to type into
    UnsafeName, ///< the insert command cannot carry the file's path
    NameNotText, ///< the file's name is not text (bytes that did not decode): nothing can type it
    LispFileMissing, ///< the LISP file to load does not exist
};

// The outcome of one command with what its message names.
struct InsertionStatus {
    InsertionOutcome outcome = InsertionOutcome::NothingToSend;
    CadTarget target = CadTarget::None; ///< the program addressed
    QString file; ///< the drawing refused, or the LISP file missing
    DesktopReach reach = DesktopReach::Reached; ///< why the desktop could not be reached
};

// Types the insertion commands into the target CAD program: first the target's cancel character
// alone, which also tells whether the program runs (a program that does not answer within the
// CAD link's time limit counts as not running), then after a pause of 100 ms the text followed by
// a carriage return. Shows nothing: the caller tells the user what the status says.
class CadInserter final {
public:
    // Waits for the given time between the cancel character and the text.
    using Pause = std::function<void(std::chrono::milliseconds)>;
    using Outcome = InsertionOutcome;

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
    InsertionStatus insertDrawing(const QString& targetCaption, InsertionKind kind,
        const InsertionSettings& settings, const QString& file);

    // The LISP load command: loads lispLoadPath(lspName, programFolder).
    InsertionStatus loadLisp(
        const QString& targetCaption, const QString& lspName, const QString& programFolder);

    // Delivers text (nothing when empty) to the target named by targetCaption.
    InsertionStatus deliver(const QString& targetCaption, const QString& text);

private:
    bool send(CadTarget target, std::u16string_view text);

    std::unique_ptr<WindowSystem> m_ownedWindows;
    WindowSystem* m_windows;
    std::unique_ptr<CadLink> m_link;
    Pause m_pause;
};

} // namespace zelkova
