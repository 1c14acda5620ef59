/*
 * Carries out the preview command: it reads the arguments into PreviewOptions, checks the option
 * combination, checks the input and output paths with the shared file checks, loads the preview
 * picture stored in the DWG file, optionally turns it into a grid cell on black, and writes the
 * result as PNG. The steps run in that order, and each returns at its first failure. Argument
 * mistakes print a reason and the usage line and return 2. Any later failure prints one line to
 * stderr and returns 1. Success prints nothing and returns 0.
 */
#include <cstdio>
#include <optional>

#include <QImage>
#include <QSaveFile>
#include <QSize>

#include "cli/cli_files.h"
#include "cli/commands.h"
#include "dwgpreview/dwg_cell_picture.h"
#include "dwgpreview/dwg_thumbnail.h"

namespace zelkova::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int UsageError = 2;
constexpr int NoPreviewError = 1;
// Bounds each side of --cell: "45x45" passes, while "0x45" or "10001x45" is refused.
constexpr int LargestCell = 10000;

constexpr const char* PreviewUsage
    = "usage: zelkova-cli preview FILE.dwg -o OUT.png [--cell WxH] [--no-clip]\n";

struct PreviewOptions {
    QString input;
    QString output;
    std::optional<QSize> cell;
    bool clip = true;
};

// "45x45" as a size of 1 to 10000 pixels each way.
std::optional<QSize> parseCellSize(const QString& text)
{
    // The split is on lowercase 'x' only, so "45X45" gives one part and is refused. "45x45x1"
    // gives three parts and is refused too.
    const QStringList parts = text.split(u'x');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool widthOk = false;
    bool heightOk = false;
    const int width = parts[0].toInt(&widthOk);
    const int height = parts[1].toInt(&heightOk);
    // toInt fails on empty or non-numeric parts such as "x45", so ok is checked before the range.
    if (!widthOk || !heightOk || width < 1 || height < 1 || width > LargestCell || height > LargestCell) {
        return std::nullopt;
    }
    return QSize(width, height);
}

void printError(const QString& text)
{
    std::fprintf(stderr, "zelkova-cli preview: %s\n", oneLine(text).toLocal8Bit().constData());
}

int usageError(const char* reason)
{
    std::fprintf(stderr, "zelkova-cli preview: %s\n%s", reason, PreviewUsage);
    return UsageError;
}

// Gives the clause shown after "has no readable preview: ". Ok, and any value outside the switch,
// give an empty string.
const char* reasonText(DwgThumbnailStatus status)
{
    switch (status) {
    case DwgThumbnailStatus::Ok:
        return "";
    case DwgThumbnailStatus::OpenFailed:
        return "the file cannot be read";
    case DwgThumbnailStatus::OldVersion:
        return "it is not a DWG file of version AC1013 or later";
    case DwgThumbnailStatus::OutOfFile:
        return "the file ends before the preview it points to";
    case DwgThumbnailStatus::NoPicture:
        return "it stores no BMP or PNG preview";
    case DwgThumbnailStatus::BadPicture:
        return "its preview picture is damaged";
    }
    return "";
}

bool writePng(const QImage& picture, const QString& path)
{
    // Written beside the target and renamed over it, so a failed write leaves no half picture.
    QSaveFile file(path);
    // Each step runs only if the one before it succeeded. An uncommitted QSaveFile discards its
    // temporary file, so the target is left as it was.
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit();
}

} // namespace

int runPreview(const QStringList& args)
{
    PreviewOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Both options take the next argument. A repeated option keeps the last value given.
        if (arg == u"-o" || arg == u"--cell") {
            if (i + 1 >= args.size()) {
                return usageError("an option lacks its value");
            }
            const QString& value = args[++i];
            if (arg == u"-o") {
                options.output = value;
            } else if (!(options.cell = parseCellSize(value))) {
                return usageError("the cell size must be WxH, 1 to 10000 pixels each way");
            }
        } else if (arg == u"--no-clip") {
            options.clip = false;
        } else if (arg.startsWith(u'-') || !options.input.isEmpty()) {
            return usageError("unexpected argument");
        } else {
            options.input = arg;
        }
    }
    if (options.input.isEmpty() || options.output.isEmpty()) {
        return usageError("a DWG file and -o OUT.png are needed");
    }
    // clip only affects cellPictureOf, so --no-clip without --cell has nothing to apply to.
    if (!options.clip && !options.cell) {
        return usageError("--no-clip applies to a cell picture; give --cell WxH");
    }

    const QString name = shown(options.input);
    if (const QString problem = inputProblem(options.input); !problem.isEmpty()) {
        printError(u"%1: %2"_s.arg(name, problem));
        return NoPreviewError;
    }
    if (const QString problem = outputProblem(options.input, options.output); !problem.isEmpty()) {
        printError(u"%1: %2"_s.arg(shown(options.output), problem));
        return NoPreviewError;
    }

    QImage preview;
    const DwgThumbnailResult result = LoadDwgThumbnail(options.input, preview);
    // The result converts to false on any failure, and its status picks the reason text.
    if (!result) {
        printError(
            u"%1 has no readable preview: %2"_s.arg(name, QString::fromUtf8(reasonText(result.status))));
        return NoPreviewError;
    }
    // Without --cell, the stored preview is written unchanged.
    const QImage picture
        = options.cell ? cellPictureOf(preview, *options.cell, colors::Black, options.clip) : preview;
    if (!writePng(picture, options.output)) {
        printError(u"cannot write %1"_s.arg(shown(options.output)));
        return NoPreviewError;
    }
    return 0;
}

} // namespace zelkova::cli
