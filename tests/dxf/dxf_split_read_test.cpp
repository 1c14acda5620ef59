#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "dxf/drawing_model.h"
#include "dxf/dxf_pair_scanner.h"
#include "dxf/dxf_probe.h"
#include "dxf/dxf_reader.h"
#include "tests/dxf/dxf_fixture.h"
#include "tests/dxf/record_comparison.h"
#include "tests/support/test_data.h"

// ReadDxfFile with the back half of ENTITIES read on a second thread: wherever the second reader
// starts, the drawing, the read result and the progress steps are those of the read on one thread.
using namespace zelkova;
using namespace zelkova::test;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Read {
    TDrawing drawing;
    DxfReadResult result;
    std::vector<int> progress;
    DxfSplitControl split;
};

void readWith(Read& read, const QString& path, TextEncoding encoding, DxfSplitControl split)
{
    read.split = split;
    read.result = ReadDxfFile(read.drawing, path, encoding, read.split,
        [&read](int position, int /*maximum*/) { read.progress.push_back(position); });
}

void expectSameRead(const Read& split, const Read& serial)
{
    EXPECT_EQ(split.result.status, serial.result.status);
    EXPECT_EQ(split.result.messageCaption, serial.result.messageCaption);
    EXPECT_EQ(split.result.messageText, serial.result.messageText);
    EXPECT_EQ(split.result.version, serial.result.version);
    EXPECT_EQ(split.result.errorLine, serial.result.errorLine);
    EXPECT_EQ(split.progress, serial.progress);
    expectSameDrawing(split.drawing, serial.drawing);
}

// Reads the file on one thread, then split at each offset, and expects the serial read each time.
// Returns how many of the split reads took the second reader's tables.
int expectSplitsReadSerially(const QString& path, TextEncoding encoding, const std::vector<qint64>& offsets)
{
    Read serial;
    readWith(serial, path, encoding, {DxfSplitControl::Mode::Never});
    int merged = 0;
    for (const qint64 offset : offsets) {
        SCOPED_TRACE("split at " + std::to_string(offset));
        Read split;
        readWith(split, path, encoding, {DxfSplitControl::Mode::AtOffset, offset});
        expectSameRead(split, serial);
        merged += split.split.merged ? 1 : 0;
        if (::testing::Test::HasFatalFailure()) {
            break;
        }
    }
    return merged;
}

// Where the ENTITIES section of a drawing lies, and where its pairs that open an entity begin.
struct EntityOffsets {
    qint64 sectionStart = -1; ///< after the "ENTITIES" pair
    qint64 sectionEnd = -1; ///< the end of the file when the section is not closed
    std::vector<qint64> starts;
};

EntityOffsets entityOffsets(const QByteArray& bytes)
{
    static constexpr std::string_view Kinds[] = {"LINE", "CIRCLE", "ARC", "LWPOLYLINE", "POLYLINE", "TEXT",
        "ATTRIB", "MTEXT", "INSERT", "3DFACE", "ELLIPSE", "SOLID", "LEADER", "SPLINE", "DIMENSION"};
    EntityOffsets found;
    DxfPairScanner scanner(bytes);
    std::string_view code;
    std::string_view value;
    for (;;) {
        const auto at = static_cast<qint64>(scanner.consumed());
        if (scanner.next(code, value) != DxfPairScanner::Status::Pair) {
            break;
        }
        if (found.sectionStart < 0) {
            if (code == "2" && value == "ENTITIES") {
                found.sectionStart = static_cast<qint64>(scanner.consumed());
            }
        } else if (code == "0" && value == "ENDSEC") {
            found.sectionEnd = at;
            break;
        } else if (code == "0" && std::find(std::begin(Kinds), std::end(Kinds), value) != std::end(Kinds)) {
            found.starts.push_back(at);
        }
    }
    if (found.sectionEnd < 0) {
        found.sectionEnd = bytes.size();
    }
    return found;
}

// Evenly spaced offsets over ENTITIES, some of the entity starts, and the bytes beside them.
std::vector<qint64> splitOffsets(const EntityOffsets& entities, int count)
{
    std::vector<qint64> offsets;
    if (entities.sectionStart < 0) {
        return offsets;
    }
    const qint64 span = entities.sectionEnd - entities.sectionStart;
    for (int i = 0; i < count; ++i) {
        offsets.push_back(entities.sectionStart + span * i / count);
    }
    const auto starts = static_cast<qint64>(entities.starts.size());
    for (int i = 0; i < count && starts > 0; ++i) {
        const qint64 start = entities.starts[static_cast<std::size_t>(starts * i / count)];
        offsets.push_back(start);
        if (i % 4 == 1) {
            offsets.push_back(start - 1);
            offsets.push_back(start + 1);
        }
    }
    return offsets;
}

// Builds DXF text pair by pair.
class DxfText final {
public:
    DxfText& operator()(std::string_view code, std::string_view value)
    {
        m_bytes.append(code.data(), static_cast<qsizetype>(code.size())).append('\n');
        m_bytes.append(value.data(), static_cast<qsizetype>(value.size())).append('\n');
        return *this;
    }
    DxfText& operator()(std::string_view code, double value) { return (*this)(code, std::to_string(value)); }
    DxfText& point(int first, double x, double y, double z)
    {
        const std::string c = std::to_string(first);
        return (*this)(c, x)(std::to_string(first + 10), y)(std::to_string(first + 20), z);
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// Group i of a drawing with every kind the reader keeps: polylines with bulges and vertex runs,
// references with attributes, texts in Japanese and empty ones, entities on layers that the LAYER
// table lacks (met first here and there, so that either half adds some), and a HATCH it skips.
void appendEntityGroup(DxfText& t, int i)
{
    const double x = i * 1.25;
    const std::string missing = "MISSING_" + std::to_string((i * 7) % 13);
    const std::string also = "ALSO_" + std::to_string((i * 5) % 11);
    t("0", "LINE")("8", missing).point(10, x, 1, 0).point(11, x + 1, 2, 0);
    t("0", "CIRCLE")("8", "RED")("62", "3").point(10, x, -1, 0)("40", 0.5 + i);
    t("0", "ARC")("8", "0")("6", "dashed")
        .point(10, -x, 0, 0)("40", 2)("50", 10 + i)("51", 200)("210", 0)("220", 0)("230", -1);
    t("0", "LWPOLYLINE")("8", also)("90", "3")("70", "1")("38", 0.5);
    for (int v = 0; v < 3; ++v) {
        t("10", x + v)("20", v * 0.5)("42", v == 1 ? 0.25 : 0.0);
    }
    t("0", "POLYLINE")("8", "0")("66", "1")("70", "0");
    for (int v = 0; v < 3; ++v) {
        t("0", "VERTEX")("8", "0").point(10, x, v, v * 0.1)("42", v == 0 ? -0.5 : 0.0);
    }
    t("0", "SEQEND")("8", "0");
    t("0", "TEXT")("8", "OFF").point(10, x, 5, 0)("40", 2.5)("1", "図面 " + std::to_string(i))("72", "1");
    t("0", "MTEXT")("8", missing).point(10, x, 6, 0)("40", 1)("3", "第一行 ")("1", "\\P終わり")("71", "5");
    t("0", "TEXT")("8", "0").point(10, x, 7, 0)("40", 1); // no string: dropped
    t("0", "INSERT")("8", also)("66", "1")("2", "B1").point(10, x, 8, 0)("41", 2)("42", 2)("50", 30);
    t("0", "ATTRIB")("8", "0").point(10, x, 8, 0)("40", 1)("1", std::string("A").append(std::to_string(i)))(
        "74", "2");
    t("0", "ATTRIB")("8", "RED").point(10, x, 9, 0)("40", 1)("1", "属性")("70", "1");
    t("0", "SEQEND")("8", "0");
    t("0", "3DFACE")("8", "0")
        .point(10, x, 0, 0)
        .point(11, x + 1, 0, 0)
        .point(12, x + 1, 1, 0)
        .point(13, x, 1, 0);
    t("0", "ELLIPSE")("8", missing).point(10, x, 3, 0).point(11, 2, 0, 0)("40", 0.5)("41", 0)("42", 3.14);
    t("0", "SOLID")("8", "0")
        .point(10, x, 0, 0)
        .point(11, x + 1, 0, 0)
        .point(12, x, 1, 0)
        .point(13, x + 1, 1, 0);
    t("0", "LEADER")("8", "0")("76", "4");
    for (int v = 0; v < 4; ++v) {
        t.point(10, x + v, v, 0);
    }
    t("41", 3);
    t("0", "SPLINE")("8", also)("70", "8")("71", "3")("72", "8")("73", "4");
    for (int k = 0; k < 8; ++k) {
        t("40", k < 4 ? 0.0 : 1.0);
    }
    for (int v = 0; v < 4; ++v) {
        t.point(10, x + v, v * v, 0);
    }
    t("0", "DIMENSION")("8", "0")("2", "*D1")("70", "32")
        .point(10, x, 0, 0)
        .point(11, x, 1, 0)
        .point(13, x, 2, 0)("50", 90);
    t("0", "HATCH")("8", missing)("2", "SOLID")("70", "1").point(10, 0, 0, 0)("91", "1");
    if (i % 5 == 0) {
        t("0", "LINE")("8", "ONCE_" + std::to_string(i))("62", "256").point(10, x, 0, 0);
    }
}

QByteArray richDrawing(int groups)
{
    DxfText t;
    t("0", "SECTION")("2", "HEADER")("9", "$ACADVER")("1", "AC1021")("0", "ENDSEC");
    t("0", "SECTION")("2", "TABLES")("0", "TABLE")("2", "LAYER");
    t("0", "LAYER")("2", "0")("70", "0")("62", "7")("6", "CONTINUOUS");
    t("0", "LAYER")("2", "RED")("70", "0")("62", "1")("6", "DASHED");
    t("0", "LAYER")("2", "OFF")("70", "0")("62", "-3")("6", "CONTINUOUS");
    t("0", "ENDTAB")("0", "ENDSEC");
    t("0", "SECTION")("2", "BLOCKS")("0", "BLOCK")("8", "0")("2", "B1").point(10, 0, 0, 0);
    t("0", "LINE")("8", "0")("62", "0").point(10, 0, 0, 0).point(11, 1, 1, 0);
    t("0", "ENDBLK")("0", "ENDSEC");
    t("0", "SECTION")("2", "ENTITIES");
    for (int i = 0; i < groups; ++i) {
        appendEntityGroup(t, i);
    }
    t("0", "ENDSEC");
    // What follows the section is read on after the second reader's part.
    t("0", "SECTION")("2", "BLOCKS")("0", "BLOCK")("2", "LATE").point(10, 1, 1, 0);
    t("0", "CIRCLE")("8", "LATE_LAYER").point(10, 0, 0, 0)("40", 1);
    t("0", "ENDBLK")("0", "ENDSEC");
    t("0", "SECTION")("2", "OBJECTS")("0", "DICTIONARY")("5", "C")("0", "ENDSEC")("0", "EOF");
    return t.bytes();
}

class SplitReadTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        return writeFileBytes(m_dir.filePath(name), bytes);
    }

    QTemporaryDir m_dir;
};

// Every ASCII drawing of the shared test data, split across its ENTITIES section.
TEST(SplitReadSharedDrawings, EverySplitGivesTheSerialRead)
{
    ZELKOVA_REQUIRE_SHARED_TESTDATA();
    const QDir dir(sharedTestDataDir() + u"dxf"_s);
    int merged = 0;
    for (const QString& name : dir.entryList({u"*.dxf"_s, u"*.DXF"_s}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (!isAsciiDxf(path)) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const TextEncoding encoding = encodingForDxfVersion(GetDxfVersion(path).version);
        const EntityOffsets entities = entityOffsets(readFileBytes(path));
        // The largest files get fewer splits: each split is a whole read.
        const int count = QFileInfo(path).size() > 1'000'000 ? 2 : 8;
        merged += expectSplitsReadSerially(path, encoding, splitOffsets(entities, count));
        if (HasFatalFailure()) {
            return;
        }
    }
    EXPECT_GT(merged, 100);
}

// The drawing with every kind, split at every entity start, beside some, and at even steps.
TEST_F(SplitReadTest, EveryKindAtEveryEntityStart)
{
    const QByteArray bytes = richDrawing(12);
    const QString path = write(u"rich.dxf"_s, bytes);
    const EntityOffsets entities = entityOffsets(bytes);
    std::vector<qint64> offsets = splitOffsets(entities, 16);
    offsets.insert(offsets.end(), entities.starts.begin(), entities.starts.end());
    offsets.push_back(entities.sectionStart);
    const int merged = expectSplitsReadSerially(path, TextEncoding::Utf8, offsets);
    // At an entity start the front reader stands between entities, so the second reader's part
    // is taken nearly everywhere.
    EXPECT_GT(merged, static_cast<int>(entities.starts.size()) / 2);
    // The second thread decodes in the legacy code page as well.
    EXPECT_GT(expectSplitsReadSerially(path, TextEncoding::Ansi, splitOffsets(entities, 8)), 0);
}

// Faults and odd places for the split: the read is the serial one, with its errors and lines,
// and the second reader's tables are taken only where that is sure.
TEST_F(SplitReadTest, FaultsAndOddSplitsReadSerially)
{
    const QByteArray head = dxfLines({"0", "SECTION", "2", "ENTITIES"});
    const QByteArray line = dxfLines({"0", "LINE", "8", "L", "10", "1", "20", "2"});
    const QByteArray lines = line + line + line;
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* splitBefore; // the split offset is where this text begins
        int shift; // bytes added to that offset
        bool merged;
    };
    const Case cases[] = {
        {"bad_value_in_the_back_half", head + lines + dxfLines({"0", "CIRCLE", "40", "x"}) + lines,
            "0\nCIRCLE", 0, false},
        {"bad_value_in_the_front_half", head + dxfLines({"0", "CIRCLE", "40", "x"}) + lines + lines,
            "0\nLINE", 0, false},
        {"bad_value_after_the_section",
            head + lines
                + dxfLines({"0", "ARC", "8", "A", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "ARC",
                    "50", "?", "0", "ENDSEC"}),
            "0\nARC", 0, true},
        {"inside_a_vertex_run",
            head
                + dxfLines(
                    {"0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "VERTEX", "10", "2", "0", "SEQEND"})
                + lines + dxfLines({"0", "ENDSEC"}),
            "0\nVERTEX\n10\n2", 0, false},
        {"vertex_run_left_open_before_a_line",
            head + dxfLines({"0", "POLYLINE", "0", "VERTEX", "10", "1", "0", "LINE", "10", "2", "20", "3"})
                + lines + dxfLines({"0", "ENDSEC"}),
            "0\nLINE\n10\n2", 0, false},
        {"inside_an_attribute_run",
            head
                + dxfLines({"0", "INSERT", "2", "B", "66", "1", "0", "ATTRIB", "1", "one", "0", "ATTRIB", "1",
                    "two", "0", "SEQEND"})
                + lines + dxfLines({"0", "ENDSEC"}),
            "0\nATTRIB\n1\ntwo", 0, true},
        {"a_zero_and_LINE_that_is_a_text_value",
            head + dxfLines({"0", "TEXT", "1", "0", "LINE", "8", "0", "LINE", "10", "5"}) + lines
                + dxfLines({"0", "ENDSEC"}),
            "0\nLINE\n8", 0, false},
        {"polyline_open_at_the_end_of_the_section",
            head + lines + dxfLines({"0", "POLYLINE", "8", "P", "0", "LINE", "10", "1", "0", "ENDSEC"})
                + dxfLines({"0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0", "VERTEX", "10", "7",
                    "0", "SEQEND", "0", "ENDBLK", "0", "ENDSEC"}),
            "0\nPOLYLINE", 0, false},
        {"reference_to_a_block_named_BLOCKS",
            head + lines
                + dxfLines({"0", "INSERT", "2", "BLOCKS", "0", "BLOCK", "2", "X", "0", "LINE", "10", "3"})
                + lines + dxfLines({"0", "ENDSEC"}),
            "0\nINSERT", 0, false},
        {"split_in_a_later_BLOCKS_section",
            head + lines
                + dxfLines({"0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "B", "0",
                    "CIRCLE", "40", "1", "0", "LINE", "10", "4", "0", "ENDBLK", "0", "ENDSEC"}),
            "0\nCIRCLE", 0, false},
        {"split_after_the_section",
            head + lines
                + dxfLines(
                    {"0", "ENDSEC", "0", "SECTION", "2", "OBJECTS", "0", "LINE", "10", "1", "0", "ENDSEC"}),
            "0\nLINE\n10", 0, false},
        {"second_ENTITIES_after_a_block",
            head + lines
                + dxfLines({"0", "ENDSEC", "0", "SECTION", "2", "BLOCKS", "0", "BLOCK", "2", "Z", "0",
                    "ENDBLK", "0", "ENDSEC", "0", "SECTION", "2", "ENTITIES", "0", "CIRCLE", "40", "1", "0",
                    "INSERT", "2", "Z", "0", "ENDSEC"}),
            "0\nCIRCLE", 0, false},
        {"layer_table_inside_the_front_half",
            head + lines
                + dxfLines({"0", "TABLE", "2", "LAYER", "0", "LAYER", "2", "NEW", "62", "5", "0", "ENDTAB",
                    "0", "CIRCLE", "8", "NEW", "40", "1", "0", "ENDSEC"}),
            "0\nCIRCLE", 0, false},
        {"file_ending_inside_ENTITIES", head + lines + dxfLines({"0", "CIRCLE", "8", "C", "10", "1.5"}),
            "0\nCIRCLE", 0, true},
        {"file_without_ENDSEC", head + lines + lines + dxfLines({"0", "EOF"}), "0\nLINE",
            static_cast<int>(line.size()) * 4, true},
        {"split_in_the_middle_of_a_line", head + lines + lines + dxfLines({"0", "ENDSEC"}), "INE\n8", 0,
            false},
        {"split_on_a_value_line", head + lines + lines + dxfLines({"0", "ENDSEC"}), "L\n10", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(QString::fromLatin1(c.name) + u".dxf"_s, c.bytes);
        const qsizetype at = c.bytes.indexOf(c.splitBefore, head.size()) + c.shift;
        ASSERT_GT(at, head.size());
        Read serial;
        readWith(serial, path, TextEncoding::Ansi, {DxfSplitControl::Mode::Never});
        Read split;
        readWith(split, path, TextEncoding::Ansi, {DxfSplitControl::Mode::AtOffset, at});
        expectSameRead(split, serial);
        EXPECT_EQ(split.split.splitOffset, at);
        EXPECT_EQ(split.split.merged, c.merged);
    }
}

// From DxfSplitMinimumBytes on, the read finds its split a little past the middle of ENTITIES on
// its own.
TEST_F(SplitReadTest, LargeFileSplitsByItself)
{
    const auto groupBytes = richDrawing(2).size() - richDrawing(1).size();
    const QByteArray bytes = richDrawing(static_cast<int>(DxfSplitMinimumBytes / groupBytes) + 2);
    ASSERT_GE(bytes.size(), DxfSplitMinimumBytes);
    const QString path = write(u"large.dxf"_s, bytes);
    Read serial;
    readWith(serial, path, TextEncoding::Utf8, {DxfSplitControl::Mode::Never});
    Read split;
    readWith(split, path, TextEncoding::Utf8, {});
    expectSameRead(split, serial);
    const EntityOffsets entities = entityOffsets(bytes);
    EXPECT_TRUE(std::binary_search(entities.starts.begin(), entities.starts.end(), split.split.splitOffset));
    EXPECT_GE(
        split.split.splitOffset, entities.sectionStart + (bytes.size() - entities.sectionStart) / 20 * 11);
    EXPECT_TRUE(split.split.merged);
    EXPECT_EQ(serial.split.splitOffset, -1);

    // A smaller file stays on one thread.
    const QString small = write(u"small.dxf"_s, richDrawing(40));
    Read smallRead;
    readWith(smallRead, small, TextEncoding::Utf8, {});
    EXPECT_EQ(smallRead.split.splitOffset, -1);
}

} // namespace
