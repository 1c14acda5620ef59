/*
 * Turns a target caption and a drawing or LISP file into keystrokes for a running CAD program.
 * insertDrawing and loadLisp check their file and hand the text to deliver. deliver resolves the
 * target and asks the WindowSystem whether the desktop is reachable. It then sends the cancel
 * character through CadLink, pauses through m_pause, and sends the text with a carriage return.
 * The WindowSystem is owned when the default constructor builds it and borrowed otherwise;
 * m_windows points at it either way.
 */
#include "library/cad_inserter.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include "cadlink/cad_link.h"
#include "cadlink/platform_window_system.h"
#include "library/folder_scan.h"

namespace zelkova {

namespace {

constexpr char16_t CarriageReturn = u'\r';
constexpr std::chrono::milliseconds PauseBeforeText {100};

std::u16string_view utf16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

void sleepWithoutEvents(std::chrono::milliseconds duration)
{
    QThread::msleep(static_cast<unsigned long>(duration.count()));
}

} // namespace

// m_windows and m_link read m_ownedWindows, so it must stay declared before them.
CadInserter::CadInserter()
    : m_ownedWindows(createPlatformWindowSystem())
    , m_windows(m_ownedWindows.get())
    , m_link(std::make_unique<CadLink>(*m_ownedWindows))
    , m_pause(sleepWithoutEvents)
{
}

// m_ownedWindows stays null here; an empty pause falls back to sleepWithoutEvents.
CadInserter::CadInserter(WindowSystem& windows, Pause pause)
    : m_windows(&windows)
    , m_link(std::make_unique<CadLink>(windows))
    , m_pause(pause ? std::move(pause) : Pause(sleepWithoutEvents))
{
}

CadInserter::~CadInserter() = default;

bool CadInserter::send(CadTarget target, std::u16string_view text)
{
    switch (target) {
    case CadTarget::Acad:
        return m_link->SendToAcad(text);
    case CadTarget::Brics:
        return m_link->SendToBrics(text);
    case CadTarget::Ijcad:
        return m_link->SendToIjcad(text);
    case CadTarget::None:
        break;
    }
    return false;
}

InsertionStatus CadInserter::deliver(const QString& targetCaption, const QString& text)
{
    const CadTarget target = targetFromCaption(targetCaption);
    if (target == CadTarget::None) {
        return {Outcome::NoTarget, target, {}};
    }
    if (text.isEmpty()) {
        return {Outcome::NothingToSend, target, {}};
    }
    if (const DesktopReach reach = m_windows->reach(); reach != DesktopReach::Reached) {
        return {Outcome::DesktopUnreachable, target, {}, reach};
    }
    const char16_t cancel = cancelCharacter(target);
    if (!send(target, std::u16string_view(&cancel, 1))) {
        return {Outcome::ProgramMissing, target, {}};
    }
    m_pause(PauseBeforeText);
    // The joined temporary lives until the end of this statement, so the view utf16 returns stays
    // valid through the send.
    send(target, utf16(text + QChar(CarriageReturn)));
    return {Outcome::Delivered, target, {}};
}

InsertionStatus CadInserter::insertDrawing(
    const QString& targetCaption, InsertionKind kind, const InsertionSettings& settings, const QString& file)
{
    const CadTarget target = targetFromCaption(targetCaption);
    // A name that is not UTF-8 comes from the folder walk with its bytes kept as lone
    // surrogates: Qt's file access cannot reach it and no keystrokes can type it.
    if (!file.isValidUtf16() && fileExistsAt(file)) {
        return {Outcome::NameNotText, target, file};
    }
    // This check follows the one above because QFileInfo cannot see a name kept as lone surrogates
    // and would report NothingToSend for it.
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
        return {Outcome::NothingToSend, target, {}};
    }
    // The target is checked after the file, so a missing file reports NothingToSend even when no
    // program is named.
    if (target == CadTarget::None) {
        return {Outcome::NoTarget, target, {}};
    }
    const std::optional<QString> text = insertionText(kind, settings, file);
    if (!text) {
        return {Outcome::UnsafeName, target, file};
    }
    return deliver(targetCaption, *text);
}

InsertionStatus CadInserter::loadLisp(
    const QString& targetCaption, const QString& lspName, const QString& programFolder)
{
    const QString lispFile = lispLoadPath(lspName, programFolder);
    // The target is not checked here, so a missing LISP file is reported even when the caption
    // names no program.
    if (!QFileInfo(lispFile).isFile()) {
        return {Outcome::LispFileMissing, targetFromCaption(targetCaption), lispFile};
    }
    return deliver(targetCaption, lispLoadText(lispFile));
}

} // namespace zelkova
