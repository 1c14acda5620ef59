// The CAD link with the real user32 back end against fake CAD programs (tests/stand_ins/fake_cad_win32):
// built with a Windows cross compiler and run under Wine by run_wine_test.sh.
//
// cadlink_wine_test WORK_DIR FAKE_CAD_EXE
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

#include "cadlink/cad_link.h"
#include "cadlink/win32/win32_window_system.h"

namespace zelkova {
namespace {

int passed = 0;
int failed = 0;

// Prints one result line and bumps a counter. The flush makes the line appear at once, even if a
// later step hangs or the process is killed. The conditional yields an lvalue, so exactly one of
// the two counters goes up.
void check(bool ok, const std::string& what)
{
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    std::fflush(stdout);
    ++(ok ? passed : failed);
}

// Set once by wmain from its two arguments before any scenario runs. FakeCad reads both to build
// each fake's log path and command line.
std::wstring workDir;
std::wstring fakeCadExe;

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Returns the file's lines, or an empty vector while the file cannot be opened yet. FakeCad's
// readiness loop relies on that empty result for a fake that has not written its log.
std::vector<std::string> readLines(const std::wstring& path)
{
    std::vector<std::string> lines;
    std::ifstream in(narrow(path));
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The log line a fake CAD program writes for a copy-data message: the text's UTF-16 bytes and
// the terminator.
std::string copyDataLine(const char* role, std::u16string_view text, int iconic = 0)
{
    std::ostringstream line;
    // cb counts UTF-16 bytes including the terminator, so for u"\x03" it is (1 + 1) * 2 = 4.
    line << "copydata " << role << " dwData=1 cb=" << (text.size() + 1) * 2 << " iconic=" << iconic
         << " bytes=";
    char hex[8];
    for (const char16_t unit : text) {
        // Each unit is written low byte first, as little-endian UTF-16 lies in memory: U+0003
        // becomes "0300", and the trailing "0000" is the terminator.
        std::snprintf(hex, sizeof hex, "%02x%02x", unit & 0xFF, unit >> 8);
        line << hex;
    }
    line << "0000";
    return line.str();
}

// One "char ROLE CODE iconic=N" line per UTF-16 unit, with the code in decimal, so u"\x1b" under
// role "field" gives "char field 27 iconic=0".
std::vector<std::string> charLines(const char* role, std::u16string_view text, int iconic = 0)
{
    std::vector<std::string> lines;
    for (const char16_t unit : text) {
        lines.push_back(std::string("char ") + role + ' ' + std::to_string(unsigned(unit))
            + " iconic=" + std::to_string(iconic));
    }
    return lines;
}

// One running fake CAD program; closed when it goes out of scope.
class FakeCad {
public:
    // Starts the fake with the log path, class name and title quoted on its command line and the
    // options appended as they are. It then polls the log every 20 ms, for up to 30 s, until the
    // ready line appears.
    FakeCad(const std::wstring& name, const std::wstring& className, const std::wstring& title,
        const std::wstring& options = L"")
        : m_log(workDir + L"\\" + name + L".log")
    {
        // Removes a log left by an earlier run, so an old ready line cannot end the wait below and
        // received() starts empty.
        DeleteFileW(m_log.c_str());
        // Kept in a non-const string because CreateProcessW may write into its command-line
        // buffer.
        std::wstring commandLine = L"\"" + fakeCadExe + L"\" \"" + m_log + L"\" \"" + className + L"\" \""
            + title + L"\" " + options;
        STARTUPINFOW startup {};
        startup.cb = sizeof startup;
        if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                &startup, &m_process)) {
            // On failure m_process stays zeroed, so the destructor does nothing and the scenario's
            // later checks fail on the empty log.
            check(false, "start " + narrow(name));
            return;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (lines().empty() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        check(!lines().empty(), "fake " + narrow(name) + " is ready");
    }

    // Kills the fake and waits up to 10 s for it to exit, so a later scenario's window search does
    // not meet this one's window. Both handles returned by CreateProcessW are closed.
    ~FakeCad()
    {
        if (m_process.hProcess != nullptr) {
            TerminateProcess(m_process.hProcess, 0);
            WaitForSingleObject(m_process.hProcess, 10000);
            CloseHandle(m_process.hProcess);
            CloseHandle(m_process.hThread);
        }
    }

    FakeCad(const FakeCad&) = delete;
    FakeCad& operator=(const FakeCad&) = delete;

    // Rereads the whole log on every call. The first line is the fake's ready line, which some
    // scenarios inspect for the fake's starting state.
    std::vector<std::string> lines() const { return readLines(m_log); }

    // What arrived after the ready line.
    std::vector<std::string> received() const
    {
        // Drops the ready line, and yields an empty vector for an empty or missing log instead of
        // stepping past begin().
        std::vector<std::string> all = lines();
        return all.empty() ? all : std::vector<std::string>(all.begin() + 1, all.end());
    }

private:
    std::wstring m_log;
    PROCESS_INFORMATION m_process {};
};

// MFC-style class names. acadFoundByTitle gives both of its windows MfcFrameClass, so only their
// titles can tell them apart.
const std::wstring MfcFrameClass = L"Afx:00400000:8:00010003:00000000:00000000";
const std::wstring MfcOtherClass = L"Afx:00400000:0:00010003:00000000:00000000";
// Mixes carriage returns, quotes, backslashes and non-ASCII units, so the payload byte check
// covers more than ASCII.
const std::u16string InsertCommand = u"ATTREQ 0\r-INSERT\r\"C:\\図面\\部品 A.dwg\"\rS 1 R 0\r";

// Two sends to one window: the log must hold both copy-data lines in order, each with dwData 1 and
// a byte count that includes the terminator.
void acadFoundByClass()
{
    FakeCad acad(L"acad-class", L"AfxMDIFrame140u", L"Drawing1");
    Win32WindowSystem windows;
    CadLink link(windows);
    check(link.SendToAcad(u"\x03"), "acad by class: cancel character found the window");
    check(link.SendToAcad(InsertCommand), "acad by class: command text found the window");
    const std::vector<std::string> expected
        = {copyDataLine("main", u"\x03"), copyDataLine("main", InsertCommand)};
    check(acad.received() == expected, "acad by class: payload bytes, dwData 1, length with terminator");
}

void acadFoundByTitle()
{
    // A title such as "AutoCAD 2024 - [...]" qualifies, while the bare "AutoCAD" of the decoy does
    // not.
    FakeCad real(L"acad-title", MfcFrameClass, L"AutoCAD 2024 - [Drawing1.dwg]");
    FakeCad decoy(L"acad-decoy", MfcFrameClass, L"AutoCAD");
    Win32WindowSystem windows;
    CadLink link(windows);
    check(link.SendToAcad(u"LINE\r"), "acad by title: found");
    check(real.received() == std::vector<std::string> {copyDataLine("main", u"LINE\r")},
        "acad by title: the window titled \"AutoCAD \" got the text");
    check(decoy.received().empty(), "acad by title: the window titled \"AutoCAD\" got nothing");
}

void disabledWindowGetsNothing()
{
    FakeCad brics(L"brics-disabled", L"BricscadMainWindow", L"BricsCAD V24", L"--disabled");
    Win32WindowSystem windows;
    CadLink link(windows);
    // The ready line reports the fake's own view of its state, confirming that the option took
    // effect before the send is judged.
    check(brics.lines().at(0) == "ready main iconic=0 enabled=0", "disabled: the fake is disabled");
    // A disabled window still counts as found and the send returns true, yet nothing reaches its
    // log.
    check(link.SendToBrics(u"\x1b"), "disabled: counts as found");
    check(brics.received().empty(), "disabled: nothing delivered");
}

void minimisedWindowIsRestoredFirst()
{
    FakeCad brics(L"brics-minimised", L"BricscadMainWindow", L"BricsCAD V24", L"--minimised");
    Win32WindowSystem windows;
    CadLink link(windows);
    check(brics.lines().at(0) == "ready main iconic=1 enabled=1", "minimised: the fake starts minimised");
    check(link.SendToBrics(u"\x1b"), "minimised: found");
    // iconic=0 on the copy-data line shows the window was no longer minimised when the message
    // arrived.
    check(brics.received() == std::vector<std::string> {copyDataLine("main", u"\x1b", 0)},
        "minimised: restored before the text arrived");
}

void ijcadCommandLineTakesCharacters()
{
    // --command-line gives the fake a child input field, and the title lacks "Intelli". Each
    // UTF-16 unit must therefore arrive as a character in the field, and the iconic=0 default of
    // charLines shows the minimised main window was restored first.
    FakeCad ijcad(L"ijcad", MfcOtherClass, L"IJCAD 2024 - [Drawing1.dwg]", L"--command-line --minimised");
    Win32WindowSystem windows;
    CadLink link(windows);
    const std::u16string text = u"(load \"C:\\\\lisp\\\\図.lsp\")\r";
    check(link.SendToIjcad(u"\x1b"), "ijcad: cancel character delivered");
    check(link.SendToIjcad(text), "ijcad: text delivered");
    std::vector<std::string> expected = charLines("field", u"\x1b");
    for (const std::string& line : charLines("field", text)) {
        expected.push_back(line);
    }
    check(
        ijcad.received() == expected, "ijcad: one WM_CHAR per unit to the input field, main window restored");
}

void ijcadIntelliTakesCopyData()
{
    // The same command-line fake, but with "Intelli" in the title: the text goes by copy data to
    // the main window, and the field receives nothing.
    FakeCad ijcad(L"ijcad-intelli", MfcOtherClass, L"IJCAD 2024 Intelli", L"--command-line");
    Win32WindowSystem windows;
    CadLink link(windows);
    check(link.SendToIjcad(u"\x1b"), "ijcad intelli: found");
    check(ijcad.received() == std::vector<std::string> {copyDataLine("main", u"\x1b")},
        "ijcad intelli: copy data to the main window, no characters");
}

void longTextArrivesWhole()
{
    FakeCad acad(L"acad-long", L"AfxMDIFrame140u", L"Drawing1");
    Win32WindowSystem windows;
    CadLink link(windows);
    // The text has 8 units for -INSERT\r, a quote, 600 kanji, a quote and \r: 8 + 1 + 600 + 1 + 1
    // = 611 units, so cb = (611 + 1) * 2 = 1224.
    const std::u16string text = u"-INSERT\r\"" + std::u16string(600, u'長') + u"\"\r";
    check(link.SendToAcad(text), "long text: found");
    check(acad.received() == std::vector<std::string> {copyDataLine("main", text)},
        "long text: all 611 units and the terminator arrived");
}

void hungProgramGivesUp()
{
    // --hang makes the fake stop answering messages. The send must then report failure instead of
    // blocking, within 20 s of wall-clock time.
    FakeCad brics(L"brics-hung", L"BricscadMainWindow", L"BricsCAD V24", L"--hang");
    Win32WindowSystem windows;
    CadLink link(windows);
    const auto start = std::chrono::steady_clock::now();
    const bool result = link.SendToBrics(u"\x1b");
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    check(!result, "hung program: delivery reports failure");
    check(seconds < 20.0, "hung program: gave up after " + std::to_string(seconds) + " s");
}

void nothingRunning()
{
    Win32WindowSystem windows;
    CadLink link(windows);
    // All three sends must fail when no fake is running.
    check(!link.SendToAcad(u"\x03") && !link.SendToBrics(u"\x1b") && !link.SendToIjcad(u"\x1b"),
        "nothing running: not found");
}

} // namespace
} // namespace zelkova

// Expects exactly WORK_DIR and FAKE_CAD_EXE. It returns 2 on bad usage, 1 if any check failed and
// 0 otherwise. The scenarios run one after another, each with its own fakes and link, and
// nothingRunning goes first, before any fake is started.
int wmain(int argc, wchar_t** argv)
{
    using namespace zelkova;
    if (argc != 3) {
        std::fprintf(stderr, "usage: cadlink_wine_test WORK_DIR FAKE_CAD_EXE\n");
        return 2;
    }
    workDir = argv[1];
    fakeCadExe = argv[2];
    nothingRunning();
    acadFoundByClass();
    acadFoundByTitle();
    disabledWindowGetsNothing();
    minimisedWindowIsRestoredFirst();
    ijcadCommandLineTakesCharacters();
    ijcadIntelliTakesCopyData();
    longTextArrivesWhole();
    hungProgramGivesUp();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
