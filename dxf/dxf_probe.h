#pragma once

#include <QString>

#include "platform/text/encoding.h"

// The cheap looks at a DXF file that come before reading it: its first bytes (to refuse DWG and
// binary DXF files that carry the .dxf extension) and its "$ACADVER" (to choose the encoding).
// Neither changes the drawing or shows anything.
namespace zelkova {

// The first bytes of the file as text: up to 6 bytes, cut at the first zero byte, decoded in the
// legacy code page. Empty when the file is missing, cannot be read or holds fewer than 6 bytes.
QString ReadFileHead(const QString& fileName);

// The same head from the first bytes of a file in memory (all of them, or at least 6).
QString ReadFileHeadFromBytes(QByteArrayView firstBytes);

// True when the head shows a file that is not ASCII DXF: six characters beginning with "AC" and a
// digit (a DWG file: "AC1015", "AC2.10"), or containing "Auto" (from "AutoCAD Binary DXF").
bool isRefusedDxfHead(const QString& head);

// The version found by GetDxfVersion, and whether the file could be opened.
struct DxfVersionResult {
    bool ok = false; ///< false only when an existing file cannot be opened
    QString version; ///< the value of "$ACADVER"; empty when there is none
};

// Finds the value of the header variable "$ACADVER", stopping at the BLOCKS or ENTITIES section.
// A missing file gives ok with an empty version.
DxfVersionResult GetDxfVersion(const QString& fileName);

// The same scan over bytes in memory.
DxfVersionResult GetDxfVersionFromBytes(QByteArrayView bytes);

// The encoding the viewer reads a file of this version in: the legacy code page for versions
// that compare below "AC1021" (an empty version included), UTF-8 from AutoCAD 2007 on.
TextEncoding encodingForDxfVersion(const QString& version);

} // namespace zelkova
