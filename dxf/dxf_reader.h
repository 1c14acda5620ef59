#pragma once

#include <functional>

#include <QByteArrayView>
#include <QString>

#include "dxf/drawing_model.h"
#include "dxf/dxf_text_escapes.h"
#include "platform/text/encoding.h"

// The ASCII DXF reader: one forward pass over group-code/value pairs into the drawing tables.
// It shows nothing; the window that calls it shows the message it returns and moves its
// progress bar through the callback.
namespace zelkova {

// Called with the progress position (0 .. maximum) and the maximum (50).
using DxfProgress = std::function<void(int position, int maximum)>;

// What a read gave besides the tables.
struct DxfReadResult {
    QString version; ///< the value of "$ACADVER"; empty when the file has none
    // Empty after a complete read; "busy" when the file could not be opened or read; "error" for
    // any other failure (a line longer than 64 KiB, a file that is not text, no memory); or the
    // position of the pair that stopped the read, "2n-1:code/2n:value".
    QString status;
    QString messageCaption; ///< "DxfReport" when a message box is to be shown, else empty
    QString messageText; ///< the text of that message box
    // Why a read stopped, in the user's words, when the status does not say it: "not enough
    // memory", or the memory limit of a drawing (memory_budget.h) reached. Empty otherwise.
    QString failureReason;
    bool overMemoryLimit = false; ///< the tables reached the memory limit; the read stopped there
    qint64 errorLine = 0; ///< the first line number of the pair that stopped the read; 0 when none

    bool complete() const { return status.isEmpty(); }
};

// Reads an ASCII DXF file into the drawing, which it first empties (DrawExtents stays). A missing
// file gives an empty status and no message. The whole file is decoded in the given encoding.
// From a file of DxfSplitMinimumBytes on, the back half of the ENTITIES section is read on a
// second thread into tables of its own and appended; the result is the one read on one thread.
DxfReadResult ReadDxfFile(
    TDrawing& drawing, const QString& fileName, TextEncoding encoding, const DxfProgress& progress = {});

// The file size from which ReadDxfFile reads the ENTITIES section on two threads.
inline constexpr qint64 DxfSplitMinimumBytes = 16 * 1024 * 1024;

// Where ReadDxfFile starts its second reader, for tests and benchmarks, and what became of it.
struct DxfSplitControl {
    enum class Mode {
        Auto, ///< as ReadDxfFile: from DxfSplitMinimumBytes on, a little past the middle of ENTITIES
        Never, ///< on one thread
        AtOffset, ///< at `offset`, whatever the file size, if ENTITIES begins before it
    };
    Mode mode = Mode::Auto;
    qint64 offset = 0; ///< with AtOffset: the byte offset of the line the second reader starts at

    qint64 splitOffset = -1; ///< set by the read: where the second reader started; -1 when none did
    bool merged = false; ///< set by the read: the second reader's tables were taken
};

// ReadDxfFile with the second reader placed by the control, which also reports on it.
DxfReadResult ReadDxfFile(TDrawing& drawing, const QString& fileName, TextEncoding encoding,
    DxfSplitControl& split, const DxfProgress& progress = {});

// The same read over bytes in memory, on one thread; fileName only names the file in the message
// text.
DxfReadResult ReadDxfBuffer(TDrawing& drawing, QByteArrayView bytes, const QString& fileName,
    TextEncoding encoding, const DxfProgress& progress = {});

// The colour index of the first layer named exactly so (negative for a layer that is off).
// A name not in LayerAry is appended as a new layer (colour 7, CONTINUOUS, visible) and gives 7.
SmallInt GetLayerColor(TDrawing& drawing, const QString& name);

} // namespace zelkova
