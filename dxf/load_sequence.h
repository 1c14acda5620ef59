#pragma once

#include <cstddef>
#include <exception>
#include <vector>

#include <QElapsedTimer>
#include <QString>

#include "dxf/drawing_model.h"
#include "dxf/dxf_reader.h"
#include "platform/base/screen_color.h"
#include "platform/text/encoding.h"

// Loading a DXF file for display, without a window: the kind check, version and encoding, the
// read, the preparation passes, the extents, the pens and the fitted view. The viewer window and
// zelkova-cli both call LoadDxfDrawing and show what it returns; it shows nothing itself.
namespace zelkova {

// One item of the viewer's layer list, taken right after the read (before block expansion can add
// layers), in table order; the list control sorts by name itself.
struct LayerListItem {
    QString name;
    ScreenColor color = 0; ///< AciToColor of the absolute colour index (a layer that is off keeps its hue)
    bool checked = true; ///< IsLayerVisible of the name
    /// The first layer of the name in the drawing's layer table, which the check mark switches;
    /// looked up once here, as later layers are only appended and cannot come first.
    int layerIndex = -1;
};

// What a load gives the caller.
struct DxfLoadResult {
    // The drawing was read and prepared and the view fitted. False for a missing file, an extension
    // other than .dxf (any case), a refused kind, a failed version look-up or a failure after it;
    // the viewer then shows a black picture with its frame.
    bool loaded = false;
    // The file starts like a DWG or binary DXF file and was not read; the status line says so.
    bool refused = false;
    // The status line: "dX=%.2f, dY=%.2f (%.2fsec)" after a load, "AutoCAD Binary DXF" after a
    // refusal, otherwise empty. The seconds count from the version look-up to the end of the load;
    // a viewer that draws before showing it can format it again with loadStatusText().
    QString statusText;
    // The window caption: the file-name part, followed by " ( %.0f x %.0f )" after a load.
    QString caption;
    // The reader's outcome: version, status and the message box it asks for (caption "DxfReport").
    DxfReadResult read;
    TextEncoding encoding = TextEncoding::Ansi; ///< the encoding the file was read in
    // A failure that stopped the load after the read began (out of memory): the information box
    // caption "情報xx" and its text, the file name, a carriage return and " 読み込みエラーです".
    QString errorCaption;
    QString errorText;
    // Why the file was not loaded, in the user's words, for messages that name the reason (the
    // information box above shows none): "no such file", "is a folder", "not a .dxf file", the
    // memory limit or the expansion limit reached, "not enough memory for the drawing"... Empty
    // after a load, and when the reader's status and message tell it.
    QString failureReason;
    std::vector<LayerListItem> layers; ///< the layer list, when the read ran

    // The fitted view: the centre and size in drawing units of the drawing extents.
    TAcadPoint viewCentre; ///< g_cadpt
    double viewWidth = 0.0; ///< g_cadw
    double viewHeight = 0.0; ///< g_cadh

    QElapsedTimer started; ///< started at the version look-up; valid when the read ran
    qint64 readNanoseconds = 0; ///< the version look-up and the read
    qint64 passesNanoseconds = 0; ///< the preparation passes, extents and pens
};

// The most records the block expansion may add: lines, circles, arcs and texts, and the nested
// references it prepares on the way (about 800 MB). References multiply, so a few kilobytes of
// nested references can stand for billions of records; a drawing that would expand to more fails
// to load, as one too large for the memory would.
inline constexpr std::size_t MaxExpandedRecords = 4'000'000;

// Loads fileName into drawing (which the reader empties first). progress is advanced by the
// reader (position 0 .. 50). maxExpandedRecords is for tests. Never throws.
DxfLoadResult LoadDxfDrawing(TDrawing& drawing, const QString& fileName, const DxfProgress& progress = {},
    std::size_t maxExpandedRecords = MaxExpandedRecords);

// The preparation passes on a freshly read drawing, in their fixed order, emptying each table
// that a pass consumes, then the extents and the pens. A failure inside ExpandBlocks is swallowed
// and the passes go on with what it appended. Throws std::length_error, having turned only the
// block polylines into block segments, when the block expansion would add more than
// maxExpandedRecords records.
void RunPreparationPasses(TDrawing& drawing, std::size_t maxExpandedRecords = MaxExpandedRecords);

// The reason a load or the passes failed with the exception e, in the user's words.
QString describeLoadFailure(const std::exception& e);

// "dX=%.2f, dY=%.2f (%.2fsec)" for a view width and height in drawing units and a load time.
QString loadStatusText(double width, double height, double seconds);

} // namespace zelkova
