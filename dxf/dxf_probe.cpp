#include "dxf/dxf_probe.h"

#include <QFile>

#include "dxf/dxf_number.h"
#include "dxf/dxf_pair_scanner.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace {

QString decodeValue(std::string_view bytes)
{
    return decodeText(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), TextEncoding::Ansi);
}

DxfVersionResult scanVersion(DxfPairScanner& scanner)
{
    DxfVersionResult result;
    result.ok = true;
    bool headerSeen = false;
    std::string_view code;
    std::string_view value;
    // A line that is too long, a zero byte or a read error ends the scan quietly, as a code line
    // that is not a number does: the version then stays empty, which reads as an old version.
    while (scanner.next(code, value) == DxfPairScanner::Status::Pair) {
        std::int32_t group = 0;
        if (!parseDxfInteger(code, group)) {
            break;
        }
        if (headerSeen && value == "$ACADVER") {
            std::int32_t versionGroup = 0;
            if (scanner.next(code, value) == DxfPairScanner::Status::Pair
                && parseDxfInteger(code, versionGroup) && versionGroup == 1) {
                result.version = decodeValue(value);
            }
            break;
        }
        if (group == 2) {
            if (value == "HEADER") {
                headerSeen = true;
            } else if (value == "ENTITIES" || value == "BLOCKS") {
                break;
            }
        }
    }
    return result;
}

} // namespace

QString ReadFileHead(const QString& fileName)
{
    QFile file;
    if (openForReading(file, fileName) != FileKind::Regular || !file.isOpen()) {
        return {};
    }
    char buffer[6] = {};
    const qint64 got = file.read(buffer, sizeof buffer);
    return ReadFileHeadFromBytes(QByteArrayView(buffer, got > 0 ? static_cast<qsizetype>(got) : 0));
}

QString ReadFileHeadFromBytes(QByteArrayView firstBytes)
{
    if (firstBytes.size() < 6) {
        return {};
    }
    QByteArrayView head = firstBytes.first(6);
    const qsizetype zero = head.indexOf('\0');
    if (zero >= 0) {
        head.truncate(zero);
    }
    return decodeText(head, TextEncoding::Ansi);
}

bool isRefusedDxfHead(const QString& head)
{
    // DWG files begin with their version code: "AC1015" and the like, and "AC2.10" for the
    // oldest ones, which "AC1" alone would let through.
    const bool dwg = head.size() == 6 && head.startsWith(u"AC") && head.at(2).isDigit();
    return dwg || head.contains(u"Auto");
}

DxfVersionResult GetDxfVersion(const QString& fileName)
{
    QFile file;
    const FileKind kind = openForReading(file, fileName);
    if (kind == FileKind::Missing) {
        return {true, {}};
    }
    if (!file.isOpen()) {
        return {};
    }
    DxfPairScanner scanner(file);
    return scanVersion(scanner);
}

DxfVersionResult GetDxfVersionFromBytes(QByteArrayView bytes)
{
    DxfPairScanner scanner(bytes);
    return scanVersion(scanner);
}

TextEncoding encodingForDxfVersion(const QString& version)
{
    return QString::compare(version, u"AC1021", Qt::CaseSensitive) < 0 ? TextEncoding::Ansi
                                                                       : TextEncoding::Utf8;
}

} // namespace zelkova
