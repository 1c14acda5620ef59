#include <array>
#include <cstdio>
#include <exception>
#include <vector>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_files.h"
#include "cli/commands.h"
#include "dxf/drawing_model.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"
#include "dxf/load_sequence.h"
#include "dxf/memory_budget.h"

namespace zelkova::cli {

namespace {

using namespace Qt::Literals::StringLiterals;

// Exit statuses of the info command.
constexpr int ExitComplete = 0; // the file was read to its end
constexpr int ExitReadError = 1; // the reader stopped with an error
constexpr int ExitNotRead = 2; // missing file, refused kind, or bad arguments

void printError(const QString& text)
{
    std::fprintf(stderr, "zelkova-cli info: %s\n", oneLine(text).toUtf8().constData());
}

QString encodingName(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? u"UTF-8"_s : u"ANSI (code page %1)"_s.arg(ansiCodePage());
}

// The number of records of every table, in the drawing's declaration order.
QList<std::pair<QString, qsizetype>> tableCounts(const TDrawing& d)
{
    auto n = [](const auto& table) {
        return static_cast<qsizetype>(table.size());
    };
    return {
        {u"BlkLineAry"_s, n(d.BlkLineAry)},
        {u"BlkCircleAry"_s, n(d.BlkCircleAry)},
        {u"BlkArcAry"_s, n(d.BlkArcAry)},
        {u"BlockAry"_s, n(d.BlockAry)},
        {u"BlkLwpAry"_s, n(d.BlkLwpAry)},
        {u"BlkLwpVerAry"_s, n(d.BlkLwpVerAry)},
        {u"BlkTextAry"_s, n(d.BlkTextAry)},
        {u"LayerAry"_s, n(d.LayerAry)},
        {u"BlkInsertAry"_s, n(d.BlkInsertAry)},
        {u"LineAry"_s, n(d.LineAry)},
        {u"CircleAry"_s, n(d.CircleAry)},
        {u"ArcAry"_s, n(d.ArcAry)},
        {u"ModelInsertAry"_s, n(d.ModelInsertAry)},
        {u"LwpAry"_s, n(d.LwpAry)},
        {u"LwpVerAry"_s, n(d.LwpVerAry)},
        {u"TextAry"_s, n(d.TextAry)},
        {u"FaceAry"_s, n(d.FaceAry)},
        {u"EllipseAry"_s, n(d.EllipseAry)},
        {u"BlkEllipseAry"_s, n(d.BlkEllipseAry)},
        {u"DimensionAry"_s, n(d.DimensionAry)},
        {u"BlkSolidAry"_s, n(d.BlkSolidAry)},
        {u"SolidAry"_s, n(d.SolidAry)},
        {u"LeaderAry"_s, n(d.LeaderAry)},
        {u"SplineAry"_s, n(d.SplineAry)},
        {u"ViewAry"_s, n(d.ViewAry)},
    };
}

// The tables that hold the drawing once the preparation passes have run.
QList<std::pair<QString, qsizetype>> loadedCounts(const TDrawing& d)
{
    auto n = [](const auto& table) {
        return static_cast<qsizetype>(table.size());
    };
    return {
        {u"LineAry"_s, n(d.LineAry)},
        {u"CircleAry"_s, n(d.CircleAry)},
        {u"ArcAry"_s, n(d.ArcAry)},
        {u"TextAry"_s, n(d.TextAry)},
    };
}

struct InfoReport {
    QString file;
    QString version;
    TextEncoding encoding = TextEncoding::Ansi;
    DxfReadResult read;
    QList<std::pair<QString, qsizetype>> readCounts; ///< every table, right after the read
    std::vector<TLayer> layers; ///< the layer table, right after the read
    QList<std::pair<QString, qsizetype>> loadedCounts; ///< after the preparation passes
    std::array<TAcadPoint, 2> extents {};
    bool timing = false;
    double readMilliseconds = 0.0; ///< the version look-up and the read
    double passesMilliseconds = 0.0; ///< the preparation passes, extents and pens
};

QString number(double value)
{
    return QString::number(value, 'g', 12);
}

QJsonObject toJson(const InfoReport& report)
{
    QJsonObject tables;
    for (const auto& [name, count] : report.readCounts) {
        tables.insert(name, static_cast<qint64>(count));
    }
    QJsonObject loaded;
    for (const auto& [name, count] : report.loadedCounts) {
        loaded.insert(name, static_cast<qint64>(count));
    }
    QJsonArray layers;
    for (const TLayer& layer : report.layers) {
        layers.append(QJsonObject {
            {u"name"_s, layer.Name},
            {u"color"_s, layer.color},
            {u"ltype"_s, layer.ltype},
            {u"visible"_s, layer.visible},
        });
    }
    QJsonObject json {
        {u"file"_s, report.file},
        {u"version"_s, report.version},
        {u"encoding"_s, encodingName(report.encoding)},
        {u"status"_s, report.read.status},
        {u"tables"_s, tables},
        {u"layers"_s, layers},
        {u"loaded"_s, loaded},
        {u"extents"_s,
            QJsonObject {
                {u"min"_s, QJsonArray {report.extents[0].x, report.extents[0].y}},
                {u"max"_s, QJsonArray {report.extents[1].x, report.extents[1].y}},
            }},
    };
    if (report.timing) {
        json.insert(u"timing"_s,
            QJsonObject {
                {u"read_ms"_s, report.readMilliseconds}, {u"passes_ms"_s, report.passesMilliseconds}});
    }
    return json;
}

QString toText(const InfoReport& report)
{
    QString out;
    out += u"file: "_s + report.file + u'\n';
    out += u"version: "_s + (report.version.isEmpty() ? u"(none)"_s : report.version) + u'\n';
    out += u"encoding: "_s + encodingName(report.encoding) + u'\n';
    out += u"status: "_s + (report.read.status.isEmpty() ? u"complete"_s : report.read.status) + u'\n';
    out += u"tables:\n"_s;
    for (const auto& [name, count] : report.readCounts) {
        out += u"  %1 %2\n"_s.arg(name, -16).arg(count);
    }
    out += u"layers: (name, colour, linetype, visible)\n"_s;
    for (const TLayer& layer : report.layers) {
        out += u"  %1 %2 %3 %4\n"_s.arg(layer.Name)
                   .arg(layer.color)
                   .arg(layer.ltype)
                   .arg(layer.visible ? u"yes"_s : u"no"_s);
    }
    out += u"after the load:\n"_s;
    for (const auto& [name, count] : report.loadedCounts) {
        out += u"  %1 %2\n"_s.arg(name, -16).arg(count);
    }
    out += u"extents: (%1, %2) - (%3, %4)\n"_s.arg(number(report.extents[0].x), number(report.extents[0].y),
        number(report.extents[1].x), number(report.extents[1].y));
    if (report.timing) {
        out += u"timing: read %1 ms, passes %2 ms\n"_s.arg(report.readMilliseconds, 0, 'f', 1)
                   .arg(report.passesMilliseconds, 0, 'f', 1);
    }
    return out;
}

} // namespace

int runInfo(const QStringList& args)
{
    QString fileName;
    bool json = false;
    bool timing = false;
    for (const QString& arg : args) {
        if (arg == u"--json") {
            json = true;
        } else if (arg == u"--timing") {
            timing = true;
        } else if (arg.startsWith(u"--") || !fileName.isEmpty()) {
            printError(
                u"unexpected argument '%1'; usage: zelkova-cli info FILE.dxf [--json] [--timing]"_s.arg(arg));
            return ExitNotRead;
        } else {
            fileName = arg;
        }
    }
    if (fileName.isEmpty()) {
        printError(u"no file given; usage: zelkova-cli info FILE.dxf [--json] [--timing]"_s);
        return ExitNotRead;
    }
    const QFileInfo info(fileName);
    const QString name = shown(fileName);
    if (const QString problem = inputProblem(fileName); !problem.isEmpty()) {
        printError(u"%1: %2"_s.arg(name, problem));
        return ExitNotRead;
    }
    if (isRefusedDxfHead(ReadFileHead(fileName))) {
        printError(
            u"%1: AutoCAD Binary DXF (a DWG file or a binary DXF file; only ASCII DXF is read)"_s.arg(name));
        return ExitNotRead;
    }
    QElapsedTimer clock;
    clock.start();
    const DxfVersionResult version = GetDxfVersion(fileName);
    if (!version.ok) {
        printError(u"%1: the file cannot be opened"_s.arg(name));
        return ExitReadError;
    }

    TDrawing drawing;
    InfoReport report;
    report.file = shown(info.fileName());
    report.encoding = encodingForDxfVersion(version.version);
    report.read = ReadDxfFile(drawing, fileName, report.encoding);
    report.readMilliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    report.version = report.read.version;
    report.readCounts = tableCounts(drawing);
    report.layers = drawing.LayerAry;

    // The rest of the viewer's load, as the viewer runs it after a read that stopped early too.
    clock.restart();
    try {
        if (report.read.overMemoryLimit) {
            throw MemoryBudgetExceeded(memoryLimitBytes());
        }
        RunPreparationPasses(drawing);
    } catch (const std::exception& e) {
        printError(u"%1: the drawing cannot be prepared: %2"_s.arg(name, describeLoadFailure(e)));
        return ExitReadError;
    }
    report.passesMilliseconds = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    report.timing = timing;
    report.loadedCounts = loadedCounts(drawing);
    report.extents = drawing.DrawExtents;

    const QByteArray out
        = json ? QJsonDocument(toJson(report)).toJson(QJsonDocument::Indented) : toText(report).toUtf8();
    std::fwrite(out.constData(), 1, static_cast<std::size_t>(out.size()), stdout);
    if (!report.read.complete()) {
        const QString message
            = report.read.messageText.isEmpty() ? report.read.status : report.read.messageText;
        const QString reason
            = report.read.failureReason.isEmpty() ? QString() : u" ("_s + report.read.failureReason + u')';
        printError(u"%1: %2 (status %3)%4"_s.arg(name, message, report.read.status, reason));
        return ExitReadError;
    }
    return ExitComplete;
}

} // namespace zelkova::cli
