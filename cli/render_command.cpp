/*
 * Carries out the render command: it parses the options (1024x768, black background and all layers
 * unless told otherwise), checks the input and output paths, loads the DXF file with
 * LoadDxfDrawing, and draws it with OffscreenRepaint over the view centre and extent that the load
 * computed. The picture is written as PNG through QSaveFile. The reader's message and the counts
 * of skipped texts and segments go to stderr as warnings and do not fail the command. Usage errors
 * return 2 and other failures return 1. On success, the load's status text is the only line
 * written to stdout.
 */
#include <cstdio>

#include <QImage>
#include <QSaveFile>
#include <QStringList>

#include "cli/cli_files.h"
#include "cli/commands.h"
#include "dxf/drawing_model.h"
#include "dxf/load_sequence.h"
#include "render/offscreen_repaint.h"

namespace zelkova::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char* RenderUsage
    = "Usage: zelkova-cli render FILE.dxf -o OUT.png [--size WxH] [--white] [--layer NAME]\n";

// The largest picture side the command draws; larger sizes are refused rather than allocated.
constexpr int LargestSide = 16384;

struct RenderOptions {
    QString input;
    QString output;
    // Defaults used when --size is absent. parseSize changes them only when the whole size is
    // valid.
    int width = 1024;
    int height = 768;
    bool white = false;
    QString layer;
};

void printError(const QString& text)
{
    std::fprintf(stderr, "zelkova-cli render: %s\n", oneLine(text).toLocal8Bit().constData());
}

bool parseSize(const QString& text, int& width, int& height)
{
    // The 'x' is matched case-insensitively, so "800X600" gives 800 by 600. "800x" keeps an empty
    // second part, which toInt rejects.
    const QStringList parts = text.split(u'x', Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (parts.size() != 2) {
        return false;
    }
    bool okWidth = false;
    bool okHeight = false;
    const int w = parts[0].toInt(&okWidth);
    const int h = parts[1].toInt(&okHeight);
    if (!okWidth || !okHeight || w < 1 || h < 1 || w > LargestSide || h > LargestSide) {
        return false;
    }
    width = w;
    height = h;
    return true;
}

// Reads the arguments; prints what is wrong and returns false on a usage error.
bool parseOptions(const QStringList& args, RenderOptions& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // Worked out before the option is known. Options that take a value read args[i + 1] and
        // then step past it.
        const bool hasValue = i + 1 < args.size();
        if (arg == u"-o" || arg == u"--output") {
            if (!hasValue) {
                printError(u"%1 needs a file name"_s.arg(arg));
                return false;
            }
            options.output = args[++i];
        } else if (arg == u"--size") {
            // args[i + 1] is read only when hasValue is true, because of short-circuit evaluation.
            // The ++i below then skips the size text.
            if (!hasValue || !parseSize(args[i + 1], options.width, options.height)) {
                printError(u"--size needs WIDTHxHEIGHT, each from 1 to %1"_s.arg(LargestSide));
                return false;
            }
            ++i;
        } else if (arg == u"--white") {
            options.white = true;
        } else if (arg == u"--layer") {
            if (!hasValue) {
                printError(u"--layer needs a layer name"_s);
                return false;
            }
            options.layer = args[++i];
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            printError(u"unknown option %1"_s.arg(arg));
            return false;
        } else if (options.input.isEmpty()) {
            options.input = arg;
        } else {
            printError(u"more than one input file"_s);
            return false;
        }
    }
    if (options.input.isEmpty() || options.output.isEmpty()) {
        printError(u"an input file and -o OUT.png are needed"_s);
        return false;
    }
    return true;
}

} // namespace

int runRender(const QStringList& args)
{
    RenderOptions options;
    if (!parseOptions(args, options)) {
        std::fputs(RenderUsage, stderr);
        return 2;
    }

    const QString name = shown(options.input);
    if (const QString problem = inputProblem(options.input); !problem.isEmpty()) {
        printError(u"%1: %2"_s.arg(name, problem));
        return 1;
    }
    if (const QString problem = outputProblem(options.input, options.output); !problem.isEmpty()) {
        printError(u"%1: %2"_s.arg(shown(options.output), problem));
        return 1;
    }

    TDrawing drawing;
    const DxfLoadResult load = LoadDxfDrawing(drawing, options.input);
    // A reader message is printed even when the load succeeds, so it serves as a warning too.
    if (!load.read.messageText.isEmpty()) {
        printError(u"%1: %2"_s.arg(name, oneLine(load.read.messageText)));
    }
    // Tested before loaded, so a binary file gets only this message and none of the failure
    // reasons below.
    if (load.refused) {
        printError(
            u"%1: AutoCAD Binary DXF: not an ASCII DXF file (a DWG or binary DXF file), not read"_s.arg(
                name));
        return 1;
    }
    if (!load.loaded) {
        // The first reason present is shown, in this order: the load's reason, the reader's
        // reason, the reader's status, then a generic message.
        if (!load.failureReason.isEmpty()) {
            printError(u"%1: cannot be loaded: %2"_s.arg(name, load.failureReason));
        } else if (!load.read.failureReason.isEmpty()) {
            printError(u"%1: cannot be read: %2"_s.arg(name, load.read.failureReason));
        } else if (!load.read.status.isEmpty()) {
            printError(u"%1: cannot be read (%2)"_s.arg(name, load.read.status));
        } else {
            printError(u"%1: cannot be read as a DXF file"_s.arg(name));
        }
        return 1;
    }

    ViewerView view;
    view.g_cadpt = load.viewCentre;
    view.g_cadw = load.viewWidth;
    view.g_cadh = load.viewHeight;
    // --white sets g_CoSw to 1; otherwise it is 0.
    view.g_CoSw = options.white ? 1 : 0;
    view.layerFilter = options.layer;
    RedrawStats stats;
    const QImage picture
        = OffscreenRepaint(drawing, view, options.width, options.height, true, false, &stats);
    // Skipped items only produce a warning. The picture is still written and the command still
    // succeeds.
    if (stats.textsSkipped > 0) {
        printError(
            u"%1: %2 texts were left out to keep the drawing quick; a smaller part of the drawing shows them"_s
                .arg(name)
                .arg(stats.textsSkipped));
    }
    if (stats.segmentsSkipped > 0) {
        printError(
            u"%1: %2 lines, circles and arcs were left out to keep the drawing quick; a smaller part of the drawing shows them"_s
                .arg(name)
                .arg(stats.segmentsSkipped));
    }

    // Written beside the target and renamed over it, so that a failed write leaves no half picture.
    QSaveFile file(options.output);
    // Each step runs only if the previous one succeeded. errorString reports the step that failed.
    if (!file.open(QIODevice::WriteOnly) || !picture.save(&file, "PNG") || !file.commit()) {
        printError(u"%1: cannot write the picture (%2)"_s.arg(shown(options.output), file.errorString()));
        return 1;
    }
    // Printed only after the picture is committed.
    std::printf("%s\n", load.statusText.toLocal8Bit().constData());
    return 0;
}

} // namespace zelkova::cli
