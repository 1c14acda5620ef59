/*
 * Starts the program. Help and version requests are answered on standard output and end it.
 * Otherwise a styled application opens the DXF viewer on the file given on the command line, or
 * the library browser when there is no argument.
 */
#include <cstdio>
#include <cstring>

#include <QApplication>
#include <QIcon>

#include "app/program_start.h"
#include "app/viewer_alone.h"

namespace {

constexpr const char* UsageText = R"(Usage: zelkova [FILE.dxf]

Without an argument, opens the library browser: the folders of DWG drawings, their preview
pictures, and insertion into a running CAD program. With a DXF file, opens the DXF viewer on it.

Options:
  -h, --help       Show this help.
  -v, --version    Show the version.
)";

bool isOption(const char* argument, const char* shortName, const char* longName)
{
    return std::strcmp(argument, shortName) == 0 || std::strcmp(argument, longName) == 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Answered before the application object exists, which needs a display.
    if (argc == 2 && isOption(argv[1], "-h", "--help")) {
        std::fputs(UsageText, stdout);
        return 0;
    }
    if (argc == 2 && isOption(argv[1], "-v", "--version")) {
        // ZELKOVA_VERSION is printed with %s, so the build must define it as a C string.
        std::printf("zelkova %s\n", ZELKOVA_VERSION);
        return 0;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Zelkova"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zelkova"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zelkova")));
    zelkova::applyProgramStyle(application);
    // Any argument count above one lands here, so an option other than help or version also opens
    // the viewer.
    if (argc > 1) {
        // zelkova FILE.dxf: the viewer alone on that file.
        return zelkova::RunViewerAlone(zelkova::viewerFileArgument(argc, argv));
    }
    return zelkova::runLibraryBrowser();
}
