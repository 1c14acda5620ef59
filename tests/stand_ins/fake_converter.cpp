// A stand-in for the ODA File Converter: takes the converter's seven arguments
//   INPUT_FOLDER OUTPUT_FOLDER ACAD2000 DXF 0 0 FILE_NAME
// checks them, and writes OUTPUT_FOLDER/<FILE_NAME without its extension>.dxf.
//
// Environment:
//   ZELKOVA_FAKE_CONVERTER_LOG   when set, every run appends its arguments to this file, one per
//                                line, followed by an empty line
//   ZELKOVA_FAKE_CONVERTER_DXF   the file copied as the output; without it the input drawing's
//                                bytes are copied
//   ZELKOVA_FAKE_CONVERTER_MODE  ok (default), fail (error output, exit code 3), crash (abort;
//                                on Windows an access violation's exit code), hang (runs until killed), empty
//                                (an empty output file), nothing (no output, exit code 0), partial (half the
//                                output, exit code 1), hang-with-helper (starts a helper process that sleeps,
//                                writes its pid to ZELKOVA_FAKE_CONVERTER_HELPER_PID, then hangs; POSIX only)
//   ZELKOVA_FAKE_CONVERTER_ASCII_ONLY  when set, a non-ASCII argument fails with exit code 4, as
//                                converters that cannot take such paths do
//   ZELKOVA_FAKE_CONVERTER_WINDOW_LOG  Windows only: every run appends "shown" or "hidden" to this
//                                file, as its starter asked its window to be
//
// A wrong argument ends the run with a line on the error output and exit code 2.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

int fail(const std::string& message, int exitCode)
{
    std::fprintf(stderr, "fake_converter: %s\n", message.c_str());
    return exitCode;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

bool isFolderArgument(const std::string& folder)
{
    if (folder.empty()) {
        return false;
    }
    // A root keeps its separator ("/", "C:\"); any other folder comes without one.
    const bool root = folder == "/" || (folder.size() == 3 && folder[1] == ':' && folder[2] == '\\');
    const char last = folder.back();
    return (root || (last != '/' && last != '\\')) && fs::is_directory(fs::u8path(folder));
}

bool readFile(const fs::path& path, std::string& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

#ifdef _WIN32
// The arguments in UTF-8, as on Linux: main's arguments are in the ANSI code page, which cannot
// hold every file name.
std::vector<std::string> utf8Arguments()
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; wide != nullptr && i < count; ++i) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        argument.pop_back(); // the terminator
        arguments.push_back(argument);
    }
    LocalFree(wide);
    return arguments;
}

void logWindowState()
{
    const std::string log = environment("ZELKOVA_FAKE_CONVERTER_WINDOW_LOG");
    if (log.empty()) {
        return;
    }
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    GetStartupInfoW(&startup);
    const bool hidden = (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 && startup.wShowWindow == SW_HIDE;
    std::ofstream(log, std::ios::app | std::ios::binary) << (hidden ? "hidden" : "shown") << '\n';
}
#endif

} // namespace

int main([[maybe_unused]] int argc, [[maybe_unused]] char** argv)
{
#ifdef _WIN32
    const std::vector<std::string> arguments = utf8Arguments();
    logWindowState();
#else
    const std::vector<std::string> arguments(argv + 1, argv + argc);
#endif
    const std::string log = environment("ZELKOVA_FAKE_CONVERTER_LOG");
    if (!log.empty()) {
        std::ofstream out(log, std::ios::app | std::ios::binary);
        for (const std::string& argument : arguments) {
            out << argument << '\n';
        }
        out << '\n';
    }

    if (arguments.size() != 7) {
        return fail("expected 7 arguments, got " + std::to_string(arguments.size()), 2);
    }
    if (arguments[2] != "ACAD2000" || arguments[3] != "DXF" || arguments[4] != "0" || arguments[5] != "0") {
        return fail("unexpected version, type, recursion or audit argument", 2);
    }
    if (!isFolderArgument(arguments[0]) || !isFolderArgument(arguments[1])) {
        return fail("the input or output folder is not an existing folder without a trailing separator", 2);
    }
    const std::string& fileName = arguments[6];
    if (fileName.empty() || fileName.find('/') != std::string::npos
        || fileName.find('\\') != std::string::npos) {
        return fail("the file filter is not a plain file name", 2);
    }
    if (!environment("ZELKOVA_FAKE_CONVERTER_ASCII_ONLY").empty()) {
        for (const std::string& argument : arguments) {
            for (const char ch : argument) {
                if (static_cast<unsigned char>(ch) >= 0x80) {
                    return fail("cannot open a path with non-ASCII characters: " + argument, 4);
                }
            }
        }
    }
    const fs::path input = fs::u8path(arguments[0]) / fs::u8path(fileName);
    std::string drawing;
    if (!readFile(input, drawing)) {
        return fail("cannot read the drawing " + input.string(), 2);
    }

    const std::string mode = environment("ZELKOVA_FAKE_CONVERTER_MODE");
    if (mode == "fail") {
        std::fprintf(stderr, "fake_converter: first line of the error output\n");
        return fail("the drawing could not be converted", 3);
    }
    if (mode == "crash") {
        std::fprintf(stderr, "fake_converter: about to crash\n");
        std::fflush(stderr);
#ifdef _WIN32
        // abort() on Windows is an ordinary exit with code 3; a crash ends with an exception code.
        TerminateProcess(GetCurrentProcess(), EXCEPTION_ACCESS_VIOLATION);
#endif
        std::abort();
    }
#ifndef _WIN32
    if (mode == "hang-with-helper") {
        const pid_t helper = fork();
        if (helper == 0) {
            for (;;) {
                std::this_thread::sleep_for(std::chrono::seconds(1));
            }
        }
        std::ofstream(environment("ZELKOVA_FAKE_CONVERTER_HELPER_PID")) << helper << '\n';
    }
    if (mode == "hang" || mode == "hang-with-helper") {
#else
    if (mode == "hang") {
#endif
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
        }
    }
    if (mode == "nothing") {
        return 0;
    }

    std::string dxf = drawing;
    const std::string source = environment("ZELKOVA_FAKE_CONVERTER_DXF");
    if (!source.empty() && !readFile(fs::u8path(source), dxf)) {
        return fail("cannot read the DXF to copy " + source, 2);
    }
    if (mode == "empty") {
        dxf.clear();
    } else if (mode == "partial") {
        dxf.resize(dxf.size() / 2);
    }
    const fs::path output = fs::u8path(arguments[1]) / fs::u8path(fileName).replace_extension(".dxf");
    if (!writeFile(output, dxf)) {
        return fail("cannot write " + output.string(), 2);
    }
    if (mode == "partial") {
        return fail("stopped half way", 1);
    }
    return 0;
}
