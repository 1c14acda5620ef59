#pragma once

#include <initializer_list>
#include <string_view>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "dxf/drawing_model.h"
#include "dxf/dxf_reader.h"

// Small DXF texts written inline in the tests: one string per line, joined with LF.
namespace zelkova::test {

inline QByteArray dxfLines(std::initializer_list<std::string_view> lines)
{
    QByteArray out;
    for (const std::string_view line : lines) {
        out.append(line.data(), static_cast<qsizetype>(line.size()));
        out.append('\n');
    }
    return out;
}

// The lines inside an ENTITIES section, followed by the end of the file.
inline QByteArray entitiesSection(const QByteArray& body)
{
    return dxfLines({"0", "SECTION", "2", "ENTITIES"}) + body + dxfLines({"0", "ENDSEC", "0", "EOF"});
}

// m drawing references to block "B", which holds k references to block "C" of n lines.
inline QByteArray referencesOfReferences(int m, int k, int n)
{
    QByteArray text = dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "C"});
    for (int i = 0; i < n; ++i) {
        text += dxfLines({"0", "LINE", "10", "0", "20", "0", "11", "1", "21", "1"});
    }
    text += dxfLines({"0", "ENDBLK", "0", "BLOCK", "2", "B"});
    for (int i = 0; i < k; ++i) {
        text += dxfLines({"0", "INSERT", "2", "C"});
    }
    text += dxfLines({"0", "ENDBLK", "0", "ENDSEC"});
    QByteArray references;
    for (int i = 0; i < m; ++i) {
        references += dxfLines({"0", "INSERT", "2", "B", "10", "5", "20", "5"});
    }
    return text + entitiesSection(references);
}

// Reads DXF text from memory, as ANSI unless told otherwise.
inline DxfReadResult readDxf(
    TDrawing& drawing, const QByteArray& text, TextEncoding encoding = TextEncoding::Ansi)
{
    return ReadDxfBuffer(drawing, text, QStringLiteral("folder/test.dxf"), encoding);
}

// Whether a drawing file is ASCII DXF rather than binary DXF.
inline bool isAsciiDxf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && !file.read(32).startsWith("AutoCAD Binary DXF");
}

} // namespace zelkova::test
