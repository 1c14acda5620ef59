// A stand-in for a CAD program on Windows: shows a top-level window of a given class and title
// and writes every WM_COPYDATA and WM_CHAR it receives to a log file, one line each, flushed at
// once. Uses user32 only.
//
// fake_cad_win32 LOG CLASS TITLE [--disabled] [--minimised] [--hang] [--command-line]
//   --disabled      the main window takes no input
//   --minimised     the main window starts minimised
//   --hang          the program stops answering messages once its window is shown
//   --command-line  IJCAD's command-line window inside the main window: a window titled
//                   "コマンド ライン" whose second child's first child is the input field
//
// Log lines (windows are named by role: main, dock, cmdline, history, history-edit, prompt,
// field, field-next):
//   ready ROLE iconic=0|1 enabled=0|1
//   copydata ROLE dwData=N cb=N iconic=0|1 bytes=HEX
//   char ROLE CODE iconic=0|1
// where iconic tells whether the main window was minimised when the message arrived.
#include <cstdio>
#include <cwchar>
#include <string>
#include <windows.h>

namespace {

FILE* logFile = nullptr;
HWND mainWindow = nullptr;

const char* const Roles[]
    = {"main", "dock", "cmdline", "history", "history-edit", "prompt", "field", "field-next"};

enum Role { Main, Dock, CmdLine, History, HistoryEdit, Prompt, Field, FieldNext };

const char* roleOf(HWND hwnd)
{
    const LONG_PTR role = GetWindowLongPtrW(hwnd, GWLP_USERDATA);
    return role >= 0 && role <= FieldNext ? Roles[role] : "?";
}

int mainIconic()
{
    return IsIconic(mainWindow) ? 1 : 0;
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COPYDATA: {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        std::fprintf(logFile, "copydata %s dwData=%llu cb=%lu iconic=%d bytes=", roleOf(hwnd),
            static_cast<unsigned long long>(data->dwData), static_cast<unsigned long>(data->cbData),
            mainIconic());
        const auto* bytes = static_cast<const unsigned char*>(data->lpData);
        for (DWORD i = 0; i < data->cbData; ++i) {
            std::fprintf(logFile, "%02x", bytes[i]);
        }
        std::fprintf(logFile, "\n");
        std::fflush(logFile);
        return TRUE;
    }
    case WM_CHAR:
        std::fprintf(
            logFile, "char %s %u iconic=%d\n", roleOf(hwnd), static_cast<unsigned>(wParam), mainIconic());
        std::fflush(logFile);
        return 0;
    case WM_DESTROY:
        if (hwnd == mainWindow) {
            PostQuitMessage(0);
        }
        return 0;
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

bool registerClass(const wchar_t* name)
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = name;
    return RegisterClassW(&windowClass) != 0;
}

HWND createChild(HWND parent, const wchar_t* title, Role role)
{
    HWND child = CreateWindowExW(0, L"Afx:00400000:0:00010005:00000000:00000000", title,
        WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(child, GWLP_USERDATA, role);
    return child;
}

// Puts the children in a fixed order (first at the top), whatever order Windows gave them.
void orderChildren(HWND first, HWND second)
{
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, flags);
    SetWindowPos(second, first, 0, 0, 0, 0, flags);
}

void buildCommandLine()
{
    registerClass(L"Afx:00400000:0:00010005:00000000:00000000");
    HWND dock = createChild(mainWindow, L"Dock", Dock);
    HWND cmdLine = createChild(dock, L"コマンド ライン", CmdLine);
    HWND history = createChild(cmdLine, L"", History);
    HWND historyEdit = createChild(history, L"", HistoryEdit);
    HWND prompt = createChild(cmdLine, L"", Prompt);
    HWND field = createChild(prompt, L"", Field);
    HWND fieldNext = createChild(prompt, L"", FieldNext);
    (void)historyEdit;
    orderChildren(history, prompt);
    orderChildren(field, fieldNext);
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: fake_cad_win32 LOG CLASS TITLE [options]\n");
        return 2;
    }
    bool disabled = false;
    bool minimised = false;
    bool hang = false;
    bool commandLine = false;
    for (int i = 4; i < argc; ++i) {
        const std::wstring option = argv[i];
        disabled = disabled || option == L"--disabled";
        minimised = minimised || option == L"--minimised";
        hang = hang || option == L"--hang";
        commandLine = commandLine || option == L"--command-line";
    }
    logFile = _wfopen(argv[1], L"a");
    if (logFile == nullptr || !registerClass(argv[2])) {
        std::fprintf(stderr, "fake_cad_win32: cannot open the log or register the class\n");
        return 1;
    }
    mainWindow = CreateWindowExW(0, argv[2], argv[3], WS_OVERLAPPEDWINDOW, 100, 100, 400, 300, nullptr,
        nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(mainWindow, GWLP_USERDATA, Main);
    if (commandLine) {
        buildCommandLine();
    }
    ShowWindow(mainWindow, minimised ? SW_SHOWMINNOACTIVE : SW_SHOWNORMAL);
    if (disabled) {
        EnableWindow(mainWindow, FALSE);
    }
    std::fprintf(
        logFile, "ready main iconic=%d enabled=%d\n", mainIconic(), IsWindowEnabled(mainWindow) ? 1 : 0);
    std::fflush(logFile);
    if (hang) {
        Sleep(120000);
        return 0;
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
