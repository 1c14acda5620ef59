#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QStringList>

#include "cli/commands.h"
#include "platform/text/file_names.h"

namespace {

constexpr const char* UsageText = R"(Usage: zelkova-cli COMMAND [OPTIONS]

Commands:
  info FILE.dxf [--json] [--timing]
      Read a DXF file and print its version, encoding, status, table counts and layers.
  render FILE.dxf -o OUT.png [--size WxH] [--white] [--layer NAME]
      Load a DXF file as the viewer does and draw it into a PNG picture.
  preview FILE.dwg -o OUT.png [--cell WxH] [--no-clip]
      Write the preview picture stored in a DWG file, or the grid cell made from it.
  search WORDS...
      Print the paths of the drawings whose name, folder or description holds every word,
      best matches first, from the library's search index (refreshed first).

Options:
  -h, --help       Show this help.
  -v, --version    Show the version.
)";

struct Command {
    const char* name;
    int (*run)(const QStringList&);
    bool needsGui; // drawing text needs fonts, which need a GUI application object
};

constexpr Command Commands[] = {
    {"info", zelkova::cli::runInfo, false},
    {"render", zelkova::cli::runRender, true},
    {"preview", zelkova::cli::runPreview, true},
    {"search", zelkova::cli::runSearch, false},
};

// The arguments after the command name. On systems whose file names are bytes, each argument
// is taken from its bytes, so that a file name that is not valid UTF-8 (a Shift-JIS name from an
// archive) still opens; QCoreApplication::arguments() would have replaced those bytes.
QStringList commandArguments(int argc, char* argv[])
{
#ifdef Q_OS_UNIX
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args.append(zelkova::fileNameFromNative(argv[i]));
    }
    return args;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    QStringList args = QCoreApplication::arguments();
    args.erase(args.begin(), args.begin() + std::min<qsizetype>(2, args.size()));
    return args;
#endif
}

} // namespace

int main(int argc, char* argv[])
{
#ifdef _WIN32
    // The C runtime leaves stdout unbuffered on a character device (a console, NUL) and writes it
    // a byte at a time, each asking the console for its mode. Every command writes its results
    // at its end, so one buffer, flushed at exit, is no later for the reader.
    std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
#endif
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(UsageText, stdout);
        return argc < 2 ? 2 : 0;
    }
    if (std::strcmp(argv[1], "--version") == 0 || std::strcmp(argv[1], "-v") == 0) {
        std::printf("zelkova-cli %s\n", ZELKOVA_VERSION);
        return 0;
    }
    for (const Command& command : Commands) {
        if (std::strcmp(argv[1], command.name) != 0) {
            continue;
        }
        std::unique_ptr<QCoreApplication> app;
        if (command.needsGui) {
            // No display is needed to draw into an image.
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
                qputenv("QT_QPA_PLATFORM", "offscreen");
            }
            app = std::make_unique<QGuiApplication>(argc, argv);
        } else {
            app = std::make_unique<QCoreApplication>(argc, argv);
        }
        return command.run(commandArguments(argc, argv));
    }
    std::fprintf(stderr, "zelkova-cli: unknown command '%s'\n\n", argv[1]);
    std::fputs(UsageText, stderr);
    return 2;
}
