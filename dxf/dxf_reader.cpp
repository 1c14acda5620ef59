/*
 * Builds a drawing from the group-code/value pairs of an ASCII DXF stream: layers, views, blocks
 * and entity records, each entity in a drawing-side or block-side table. run pulls pairs from a
 * DxfPairScanner, parses each code and hands the pair to pair(). pair() keeps the section flags
 * and passes work to layerStep, viewStep, blockHeaderStep and entityStep. entityStep first lets
 * finishStep deal with the open record, then startRecord opens a new one whose kind-specific field
 * method fills it. runBackHalf is the loop for a second reader that starts at a split offset
 * inside ENTITIES; run joins it when its own scanner reaches that offset. close must come last: it
 * adds layer "0" when no layer was read, decodes the texts and hands over the result.
 */
#include "dxf/dxf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <exception>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <stop_token>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>

#include "dxf/dxf_constants.h"
#include "dxf/dxf_number.h"
#include "dxf/dxf_pair_scanner.h"
#include "dxf/dxf_reader_machine.h"
#include "dxf/memory_budget.h"
#include "platform/base/side_by_side.h"
#include "platform/text/file_names.h"

namespace zelkova {

namespace dxf_reading {

// Keeps m_layerIndex mapping each name to the smallest entry index that carries it. For example,
// if A→5 is stored and entry 3 closes with the name A, the map becomes A→3. An entry is indexed
// only when its closing group 0 arrives, so a name set by group 2 is not found through the map
// until then.
void DxfReader::indexLayerEntry(std::size_t entry)
{
    const QString& name = m_d.LayerAry[entry].Name;
    const auto it = m_layerIndex.find(name);
    if (it == m_layerIndex.end()) {
        m_layerIndex.insert(name, static_cast<int>(entry));
    } else if (*it > static_cast<int>(entry)) {
        *it = static_cast<int>(entry); // a layer added for an entity while this entry was open
    }
}

// Looks up a layer's colour through a small direct-mapped cache keyed by the name's character
// pointer. On a miss it looks in m_layerIndex, then checks the layer entry still open, which is
// not indexed yet. An unknown name appends a default layer, so every entity's layer exists in
// LayerAry. layerStep clears the cache whenever an entry opens or is renamed, because a stored
// index may then point at the wrong entry.
SmallInt DxfReader::layerColor(const QString& layerName)
{
    // Layer names are shared strings that live as long as the read, so their character data
    // identifies them; this spares hashing the name for every entity.
    const void* const key = layerName.constData();
    // The address with its low four bits shifted off, taken modulo the cache size, picks a single
    // slot. A different name that lands in the same slot simply replaces the old one.
    LayerCacheEntry& cached
        = m_layerCache[(reinterpret_cast<std::uintptr_t>(key) >> 4) % m_layerCache.size()];
    if (cached.key != key) {
        const auto it = m_layerIndex.constFind(layerName);
        int index = it != m_layerIndex.cend() ? *it : -1;
        const auto open = static_cast<int>(m_layerEntry);
        // The open entry wins only when no indexed entry has the name, or when it comes earlier
        // than the indexed one. This matches indexLayerEntry's rule that the smallest index wins.
        if (m_flags.layerEntryOpen && (index < 0 || open < index)
            && m_d.LayerAry[m_layerEntry].Name == layerName) {
            index = open;
        } else if (index < 0) {
            // The new layer is indexed at once, so later lookups find the same entry instead of
            // adding another.
            m_d.LayerAry.push_back(makeDefaultLayer(layerName));
            index = static_cast<int>(m_d.LayerAry.size() - 1);
            m_layerIndex.insert(layerName, index);
        }
        cached = {key, index};
    }
    return m_d.LayerAry[static_cast<std::size_t>(cached.index)].color;
}

// Reads from the scanner with the flags it was given, feeding every pair through pair(). It
// reports success only in two cases: the scanner reaches End, or a group 0 or 2 leaves ENTITIES
// with every other flag unchanged and betweenEntities() holding. Any other state change, a scanner
// error, a bad value or cancellation returns with result.read left false, so none of its work
// counts.
void DxfReader::runBackHalf(
    DxfPairScanner& scanner, std::size_t byteCount, const std::stop_token& cancel, BackHalfResult& result)
{
    m_scanner = &scanner;
    m_byteCount = byteCount;
    // The single state a clean stop may end in is the starting state with inEntities cleared.
    // ENDSEC clears several flags at once, so this also requires that those flags were already
    // clear at the start.
    const SectionFlags startFlags = m_flags;
    SectionFlags endFlags = startFlags;
    endFlags.inEntities = false;
    std::int64_t pairs = 0;
    std::string_view codeText;
    std::string_view valueText;
    for (;;) {
        // Checked before every pair, so a called-off back half stops within one pair.
        if (cancel.stop_requested()) {
            return;
        }
        const DxfPairScanner::Status status = scanner.next(codeText, valueText);
        if (status == DxfPairScanner::Status::End) {
            result.atEnd = true;
            break;
        }
        if (status != DxfPairScanner::Status::Pair) {
            return;
        }
        ++pairs;
        std::int32_t code = 0;
        // A code that does not parse becomes NoGroupCode, which pair() ignores, rather than ending
        // the read.
        if (!parseDxfInteger(codeText, code)) {
            code = NoGroupCode;
        }
        try {
            pair(code, valueText);
        } catch (const BadValue&) {
            return; // the front reader comes to it and reports it with its line
        }
        // Only a group 0 or 2 can open a table, a block or the header, or close the section.
        if (code == 0 || code == 2) {
            if (!m_flags.inEntities) {
                if (m_flags != endFlags || !betweenEntities()) {
                    return;
                }
                break;
            }
            // Inside ENTITIES, a group 0 or 2 that changed any flag means the pairs were not plain
            // entity data, so the back half gives up.
            if (m_flags != startFlags) {
                return;
            }
        }
    }
    // Reached only after End or a clean close of the section. stopOffset tells the joining reader
    // where the back half stopped.
    result.read = true;
    result.stopOffset = scanner.consumed();
    result.pairs = pairs;
}

// The main loop. It reports progress and stops at End or at the first failure, recording failures
// through setFailure. When allowed, it starts a back half at the first group 2 inside ENTITIES and
// joins that back half on the pair that begins exactly at its offset.
void DxfReader::run(DxfPairScanner& scanner, qint64 byteCount)
{
    m_scanner = &scanner;
    // A negative or zero size leaves m_byteCount at 0.
    m_byteCount = byteCount > 0 ? static_cast<std::size_t>(byteCount) : 0;
    int position = 0;
    if (m_progress) {
        m_progress(position, ProgressMaximum);
    }
    // The number of pairs is estimated at 65 per KiB. A 1 MiB file gives 1048576 × 65 / 1024 =
    // 66560 expected pairs, and a step of 66560 / ProgressMaximum + 1. The +1 keeps the step at
    // least 1, so an empty file still counts down from 1.
    const std::int64_t expectedPairs = static_cast<std::int64_t>(byteCount) * 65 / 1024;
    const std::int64_t progressStep = expectedPairs / ProgressMaximum + 1;
    std::int64_t untilProgress = progressStep;
    auto stepProgress = [&] {
        untilProgress = progressStep;
        ++position;
        if (m_progress) {
            m_progress(position, ProgressMaximum);
        }
    };
    // A second reader that is still at work when this one stops is called off.
    const auto dropBackHalf = qScopeGuard([this] { m_backHalf.reset(); });
    constexpr std::size_t NoSplit = std::numeric_limits<std::size_t>::max();
    std::size_t splitOffset = NoSplit;

    std::int64_t n = 0;
    std::string_view codeText;
    std::string_view valueText;
    for (;;) {
        bool atSplit = false;
        // The back half is joined only when a pair begins exactly at the split offset. If the
        // reader has already gone past it, the offset lay inside a pair, and the back half's
        // reading cannot be used.
        if (splitOffset != NoSplit && scanner.consumed() >= splitOffset) {
            atSplit = scanner.consumed() == splitOffset;
            splitOffset = NoSplit;
            if (!atSplit) {
                m_backHalf.reset(); // the pairs stepped over the split offset
            }
        }
        const DxfPairScanner::Status status = scanner.next(codeText, valueText);
        if (status == DxfPairScanner::Status::End) {
            return;
        }
        if (status == DxfPairScanner::Status::ReadError) {
            setFailure(u"busy"_s, u"DXFファイルは使用中です．"_s);
            return;
        }
        if (status != DxfPairScanner::Status::Pair) {
            // A line longer than any DXF line, or a zero byte: not a DXF text file.
            setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s, 2 * (n + 1) - 1);
            return;
        }
        ++n;
        // A countdown rather than n % progressStep: a division per pair would cost more than
        // the rest of the pair's bookkeeping.
        if (--untilProgress == 0 && position < ProgressMaximum) {
            stepProgress();
        }
        std::int32_t code = 0;
        if (!parseDxfInteger(codeText, code)) {
            code = NoGroupCode;
        }
        try {
            // joinBackHalf decides how this pair is treated. MergedToEnd means the back half
            // covered the rest of the file. Any step other than NotTaken means the join already
            // handled this pair. NotTaken means the pair is read here as usual.
            if (atSplit) {
                const SplitJoin join = joinBackHalf(scanner, code, valueText);
                // The back half's pairs count as read here, with the progress steps they make.
                n += join.pairs;
                // Spends the joined pairs against the countdown as if they had been read one by
                // one. For example, with untilProgress 10, a step of 666 and 1000 joined pairs: 10
                // pairs give one step, 666 more give a second, and the remaining 324 leave
                // untilProgress at 342. Position never passes ProgressMaximum.
                for (std::int64_t left = join.pairs; left > 0 && position < ProgressMaximum;) {
                    if (left < untilProgress) {
                        untilProgress -= left;
                        break;
                    }
                    left -= untilProgress;
                    stepProgress();
                }
                if (join.step == SplitStep::MergedToEnd) {
                    return;
                }
                if (join.step != SplitStep::NotTaken) {
                    continue;
                }
            }
            pair(code, valueText);
        } catch (const BadValue&) {
            const QString code2 = text(codeText);
            const QString value2 = text(valueText);
            const QString first = QString::number(2 * n - 1);
            const QString second = QString::number(2 * n);
            setFailure(first + u':' + code2 + u'/' + second + u':' + value2,
                displayFileName(QFileInfo(m_fileName).fileName()) + u'\n' + first + u" 行=" + code2 + u'\n'
                    + second + u" 行=" + value2,
                2 * n - 1);
            return;
        }
        // pair() sets inEntities on the group 2 "ENTITIES" itself, so this first holds right after
        // the section opens. m_splitTried limits the attempt to a single one per read.
        if (code == 2 && m_split && !m_splitTried && m_flags.inEntities) {
            startBackHalf(scanner);
            if (m_backHalf) {
                splitOffset = m_backHalf->offset();
            }
        }
    }
}

// Routes one pair. The state is held in m_flags, and the order of the numbered steps matters. A
// group 0 can end one thing and start another: for example, the group 0 that ends a block header
// sets blockBody in step 6 and then opens the first entity in step 7.
void DxfReader::pair(std::int32_t code, std::string_view value)
{
    if (code == NoGroupCode) {
        return;
    }
    // Most pairs are groups of an entity being read: no group 0 or 2, no table or block header
    // open, the version known. Only the entity step has anything to do with them.
    const bool versionPending = m_flags.headerSeen && m_result.version.isEmpty();
    // Any condition that fails sends the pair through all the steps below. This includes a header
    // still waiting for its version, which keeps every later pair on the slow path until
    // $ACADVER's value is read.
    if (code != 0 && code != 2 && !versionPending && !m_flags.inLayerTable && !m_flags.inViewTable
        && !(m_flags.inBlocks && m_flags.blockHeader)) {
        if (m_flags.blockBody || m_flags.inEntities) {
            entityStep(code, value);
        }
        return;
    }
    // Step 1: the version in the header.
    if (m_flags.headerSeen) {
        if (m_result.version.isEmpty()) {
            // The value is taken from the first group 1 after "9/$ACADVER". Once version is
            // non-empty, this step does nothing more.
            if (m_flags.versionMark) {
                if (code == 1) {
                    m_result.version = text(value);
                }
            } else if (code == 9 && value == "$ACADVER") {
                m_flags.versionMark = true;
            }
        }
    } else if (code == 2 && value == "HEADER") {
        m_flags.headerSeen = true;
    }
    // Steps 2 to 4: the LAYER and VIEW tables.
    if (m_flags.inLayerTable) {
        layerStep(code, value);
    }
    if (m_flags.inViewTable) {
        viewStep(code, value);
    }
    // The table name comes as a group 2 after "0/TABLE". The flag is set after layerStep and
    // viewStep have run, so the name pair itself never reaches them.
    if (m_flags.tableSeen && code == 2) {
        if (value == "LAYER") {
            m_flags.inLayerTable = true;
        } else if (value == "VIEW") {
            m_flags.inViewTable = true;
        }
    }
    // The group 0 that closes a block or a section is the first group 0 after the last entity
    // there, so it finishes that entity (settles its colour, drops an empty text) before it
    // closes; otherwise the last entity of the drawing would keep the by-layer colour.
    const bool closing = code == 0 && (value == "ENDBLK" || value == "ENDSEC");
    bool entitiesDone = false;
    if (closing && (m_flags.blockBody || m_flags.inEntities)) {
        // entitiesDone keeps step 7 from giving the same closing group to entityStep a second
        // time.
        entityStep(code, value);
        entitiesDone = true;
    }
    // Step 5: ends.
    if (code == 0) {
        if (value == "TABLE") {
            m_flags.tableSeen = true;
        } else if (value == "ENDBLK") {
            // ENDBLK ends the body. The next "0/BLOCK" opens a new record in step 8.
            m_flags.blockBody = false;
        } else if (value == "ENDSEC") {
            m_flags.inBlocks = false;
            m_flags.inEntities = false;
            m_flags.blockBody = false;
            m_flags.viewEntryOpen = false;
        }
    }
    // Step 6: the block header.
    if (m_flags.inBlocks && m_flags.blockHeader) {
        // Runs before step 8, so the "0/BLOCK" that opens a block is not read as a group of the
        // previous block's header.
        blockHeaderStep(code, value);
    }
    // Step 7: entities.
    if ((m_flags.blockBody || m_flags.inEntities) && !entitiesDone) {
        entityStep(code, value);
    }
    // Step 8: block start.
    if (m_flags.inBlocks && code == 0 && value == "BLOCK") {
        // The block record must exist before any header group arrives, because blockHeaderStep
        // writes to BlockAry.back().
        appendRecord(m_d.BlockAry);
        m_flags.blockHeader = true;
    }
    // Step 9: section start.
    if (code == 2) {
        // Each section flag is set only while it is clear, so a repeated name does not reset
        // blockHeader.
        if (!m_flags.inBlocks && value == "BLOCKS") {
            m_flags.inBlocks = true;
            m_flags.blockHeader = false;
        } else if (!m_flags.inEntities && value == "ENTITIES") {
            m_flags.inEntities = true;
        }
    }
}

// Fills the layer entry that is open. Because fields are handled before "0/LAYER" is checked, that
// group first closes and indexes the previous entry, then opens a new default one. ENDTAB closes
// the last entry the same way, through case 0.
void DxfReader::layerStep(std::int32_t code, std::string_view value)
{
    if (m_flags.layerEntryOpen) {
        TLayer& layer = m_d.LayerAry[m_layerEntry];
        switch (code) {
        case 0:
            m_flags.layerEntryOpen = false;
            indexLayerEntry(m_layerEntry);
            break;
        case 2:
            layer.Name = name(value);
            // Clears the whole cache because cached indices were chosen by name, and the entry's
            // name has just changed.
            m_layerCache.fill({}); // a name may now find this entry, or no longer find it
            break;
        case 6:
            layer.ltype = upperName(value);
            break;
        case 70:
            layer.code70 = smallInt(value);
            // Bit 1 of group 70 hides the layer. Once hidden, the layer is never shown again by a
            // later group.
            if (layer.code70 & 1) {
                layer.visible = false;
            }
            break;
        case 62:
            layer.color = smallInt(value);
            // A negative colour hides the layer. The negative value is kept as the colour.
            if (layer.color < 0) {
                layer.visible = false;
            }
            break;
        default:
            break;
        }
    }
    if (code == 0 && value == "ENDTAB") {
        m_flags.inLayerTable = false;
        m_flags.tableSeen = false;
    }
    if (code == 0 && value == "LAYER") {
        m_d.LayerAry.push_back(makeDefaultLayer(QString()));
        // Counts table entries only, not the default layers that layerColor adds for entities.
        ++m_layerEntriesRead;
        m_layerEntry = m_d.LayerAry.size() - 1;
        m_flags.layerEntryOpen = true;
        m_layerCache.fill({});
    }
}

// Fills ViewAry.back() while an entry is open. "0/VIEW" is not a field, so it just appends the
// next entry, which the following groups fill. viewEntryOpen stays set from the first entry until
// ENDTAB.
void DxfReader::viewStep(std::int32_t code, std::string_view value)
{
    if (m_flags.viewEntryOpen) {
        TViewTbl& view = m_d.ViewAry.back();
        switch (code) {
        case 2:
            view.name = text(value);
            break;
        case 10:
            view.center.x = real(value);
            break;
        case 20:
            view.center.y = real(value);
            break;
        case 40:
            view.height = real(value);
            break;
        case 41:
            view.width = real(value);
            break;
        case 70:
            view.code70 = smallInt(value);
            break;
        default:
            break;
        }
    }
    if (code == 0 && value == "VIEW") {
        m_d.ViewAry.emplace_back();
        m_flags.viewEntryOpen = true;
    }
    if (code == 0 && value == "ENDTAB") {
        m_flags.inViewTable = false;
        m_flags.viewEntryOpen = false;
        m_flags.tableSeen = false;
    }
}

// Takes the header groups of BlockAry.back() up to the first group 0, which ends the header and
// opens the body. The block name is kept in m_blockName so that records inside the body, and
// INSERT records, can carry it.
void DxfReader::blockHeaderStep(std::int32_t code, std::string_view value)
{
    TBlockBlk& block = m_d.BlockAry.back();
    switch (code) {
    case 0:
        m_flags.blockHeader = false;
        m_flags.blockBody = true;
        break;
    case 2:
        block.name = name(value);
        m_blockName = block.name;
        break;
    case 8:
        block.layer = name(value);
        break;
    case 6:
        block.ltype = upperName(value);
        break;
    case 10:
    case 20:
    case 30:
        // code / 10 − 1 maps 10, 20 and 30 to axes 0, 1 and 2.
        setCoordinate(block.base, code / 10 - 1, real(value));
        break;
    default:
        break;
    }
}

// finishStep runs first, so the group 0 that begins an entity is seen by the previous record,
// which finishes on it, before the new record is started.
void DxfReader::entityStep(std::int32_t code, std::string_view value)
{
    finishStep(code, value);
    Kind kind {};
    if (code == 0 && kindOf(value, kind)) {
        startRecord(kind, value);
    }
}

void DxfReader::fieldStep(Kind kind, std::int32_t code, std::string_view value)
{
    switch (kind) {
    case KindLine:
        lineField(code, value);
        break;
    case KindCircle:
        circleField(code, value);
        break;
    case KindArc:
        arcField(code, value);
        break;
    case KindLwPolyline:
        lwPolylineField(code, value);
        break;
    case KindPolyline:
        polylineField(code, value);
        break;
    case KindText:
        textField(code, value);
        break;
    case KindInsert:
        insertField(code, value);
        break;
    case KindFace:
        faceField(code, value);
        break;
    case KindEllipse:
        ellipseField(code, value);
        break;
    case KindSolid:
        solidField(code, value);
        break;
    case KindLeader:
        leaderField(code, value);
        break;
    case KindSpline:
        splineField(code, value);
        break;
    case KindDimension:
        dimensionField(code, value);
        break;
    }
}

void DxfReader::lineField(std::int32_t code, std::string_view value)
{
    TAcadLineBlk& r = record(m_d.LineAry, m_d.BlkLineAry, KindLine);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindLine);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    default:
        // The || chain stops at the first helper that takes the group, so each group is stored at
        // most once.
        commonGroup(r, code, value) || pointGroup(r.st, 10, code, value) || pointGroup(r.ed, 11, code, value);
        break;
    }
}

void DxfReader::circleField(std::int32_t code, std::string_view value)
{
    TCircleBlk& r = record(m_d.CircleAry, m_d.BlkCircleAry, KindCircle);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindCircle);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 40:
        r.hankei = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value)
            || pointGroup(r.center, 10, code, value);
        break;
    }
}

void DxfReader::arcField(std::int32_t code, std::string_view value)
{
    TArcBlk& r = record(m_d.ArcAry, m_d.BlkArcAry, KindArc);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindArc);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 40:
        r.hankei = real(value);
        break;
    case 50:
        r.st = real(value);
        break;
    case 51:
        r.ed = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value)
            || pointGroup(r.center, 10, code, value);
        break;
    }
}

// Appends a vertex to the polyline's vertex table and tags it with the polyline's ihand, which
// startRecord set to its record index. The y value and the bulge are filled in by later groups.
void DxfReader::appendVertex(const RecordRef& polyline, double x, double z)
{
    const std::int32_t owner = polylineRecord(polyline).ihand;
    TLwpVer& vertex = appendRecord(vertexTable(polyline));
    vertex.ihand = owner;
    // For LWPOLYLINE the z comes from the elevation (group 38) read so far. For POLYLINE vertices
    // it is 0 until a group 30 arrives.
    vertex.code10 = {x, 0.0, z};
    vertex.code42 = 0.0;
}

// The header groups shared by LWPOLYLINE and POLYLINE. It returns false for a group none of them
// takes.
bool DxfReader::polylineHeaderGroup(TLwpBlk& r, std::int32_t code, std::string_view value)
{
    switch (code) {
    case 62:
        r.color = smallInt(value);
        return true;
    case 67:
        r.code67 = smallInt(value);
        return true;
    case 38:
        r.code38 = real(value);
        return true;
    case 70:
        r.code70 = smallInt(value);
        return true;
    case 71:
        r.code71 = smallInt(value);
        return true;
    case 72:
        r.code72 = smallInt(value);
        return true;
    case 73:
        r.code73 = smallInt(value);
        return true;
    case 74:
        r.code74 = smallInt(value);
        return true;
    default:
        return commonGroup(r, code, value) || extrusionGroup(r, code, value);
    }
}

void DxfReader::lwPolylineField(std::int32_t code, std::string_view value)
{
    const RecordRef& ref = m_ref[KindLwPolyline];
    TLwpBlk& r = record(m_d.LwpAry, m_d.BlkLwpAry, KindLwPolyline);
    switch (code) {
    case 0:
        // Group 0 finishes without settling the colour, so the colour is settled only if at least
        // one vertex was read.
        finish(KindLwPolyline);
        break;
    case 10: {
        // Parsed before anything changes, so a bad value throws BadValue with the record and the
        // vertex table untouched.
        const double x = real(value);
        settleColor(r.color, r.layer);
        appendVertex(ref, x, r.code38);
        break;
    }
    case 20:
        if (TLwpVer* vertex = ownLastVertex(ref)) {
            vertex->code10.y = real(value);
        }
        break;
    case 42:
        if (TLwpVer* vertex = ownLastVertex(ref)) {
            vertex->code42 = real(value);
        }
        break;
    default:
        polylineHeaderGroup(r, code, value);
        break;
    }
}

// Header groups are read up to the first group 0. "0/VERTEX" finishes the header record and
// switches to vertex reading, and "0/SEQEND" finishes a polyline that has no vertices. Any other
// group 0 only settles the colour.
void DxfReader::polylineField(std::int32_t code, std::string_view value)
{
    TLwpBlk& r = record(m_d.LwpAry, m_d.BlkLwpAry, KindPolyline);
    if (code != 0) {
        polylineHeaderGroup(r, code, value);
        return;
    }
    settleColor(r.color, r.layer);
    if (value == "VERTEX") {
        finish(KindPolyline);
        m_vertexReading = true;
    } else if (value == "SEQEND") {
        finish(KindPolyline);
    }
}

// Vertices attach to the polyline through m_ref[KindPolyline], which stays set after that record
// is finished. Vertex reading continues until "0/SEQEND".
void DxfReader::vertexStep(std::int32_t code, std::string_view value)
{
    const RecordRef& polyline = m_ref[KindPolyline];
    switch (code) {
    case 0:
        if (value == "SEQEND") {
            m_vertexReading = false;
        }
        break;
    case 10:
        appendVertex(polyline, real(value), 0.0);
        break;
    case 20:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code10.y = real(value);
        }
        break;
    case 30:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code10.z = real(value);
        }
        break;
    case 42:
        if (TLwpVer* vertex = ownLastVertex(polyline)) {
            vertex->code42 = real(value);
        }
        break;
    default:
        break;
    }
}

// Reads TEXT, MTEXT and ATTRIB-like records into one table. In an MTEXT, a group 101 starts an
// embedded object: it and every later group except group 0 are skipped until the record ends.
void DxfReader::textField(std::int32_t code, std::string_view value)
{
    TTextBlk& r = record(m_d.TextAry, m_d.BlkTextAry, KindText);
    if (code != 0 && (m_textEmbeddedObject || (code == 101 && r.mtflag))) {
        m_textEmbeddedObject = true;
        return;
    }
    switch (code) {
    case 0:
        if (r.str.isEmpty()) {
            // An empty text is dropped; the next text takes its slot.
            const RecordRef& ref = m_ref[KindText];
            // The record is removed from whichever table, drawing or block, it was opened in, at
            // the index stored when it started.
            std::vector<TTextBlk>& table = ref.block ? m_d.BlkTextAry : m_d.TextAry;
            table.erase(table.begin() + static_cast<std::ptrdiff_t>(ref.index));
        } else {
            settleColor(r.color, r.layer);
        }
        finish(KindText);
        break;
    case 8:
        r.layer = name(value);
        break;
    case 1:
    case 3:
        // Groups 1 and 3 are joined in file order, so text split over several groups is kept
        // whole.
        r.str += text(value);
        break;
    case 40:
        r.code40 = real(value);
        break;
    case 41:
        r.code41 = real(value);
        break;
    case 44:
        r.code44 = real(value);
        break;
    case 50:
        r.code50 = real(value);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 71:
        r.code71 = smallInt(value);
        break;
    case 72:
        r.code72 = smallInt(value);
        break;
    case 73:
        // For ATTRIB records, code73 comes from group 74 and group 73 is ignored. All other kinds
        // take group 73.
        if (!r.atflag) {
            r.code73 = smallInt(value);
        }
        break;
    case 74:
        if (r.atflag) {
            r.code73 = smallInt(value);
        }
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 60:
        r.code60 = smallInt(value);
        break;
    default:
        extrusionGroup(r, code, value) || pointGroup(r.pt10, 10, code, value)
            || pointGroup(r.pt11, 11, code, value);
        break;
    }
}

void DxfReader::insertField(std::int32_t code, std::string_view value)
{
    // insertRecord is used rather than record because INSERT records live either in ModelInsertAry
    // or in a block's own InsertAry.
    TInsertBlk& r = insertRecord();
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindInsert);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 2:
        r.name = name(value);
        break;
    case 41:
        r.scale.x = real(value);
        break;
    case 42:
        r.scale.y = real(value);
        break;
    case 43:
        r.scale.z = real(value);
        break;
    case 50:
        r.rotate = real(value);
        break;
    case 66:
        r.code66 = smallInt(value);
        break;
    default:
        commonGroup(r, code, value) || pointGroup(r.base, 10, code, value);
        break;
    }
}

void DxfReader::faceField(std::int32_t code, std::string_view value)
{
    // Faces are kept only on the drawing side, since startRecord opens none inside a block.
    TFaceBlk& r = m_d.FaceAry[m_ref[KindFace].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindFace);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 67:
        r.code67 = smallInt(value);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 13:
        r.pt[3].x = real(value);
        // Starts as a three-point face. A fourth corner's x turns it into four points.
        r.count = 4;
        break;
    case 23:
        r.pt[3].y = real(value);
        break;
    case 33:
        r.pt[3].z = real(value);
        break;
    default:
        commonGroup(r, code, value) || pointGroup(r.pt[0], 10, code, value)
            || pointGroup(r.pt[1], 11, code, value) || pointGroup(r.pt[2], 12, code, value);
        break;
    }
}

void DxfReader::ellipseField(std::int32_t code, std::string_view value)
{
    TEllipseBlk& r = record(m_d.EllipseAry, m_d.BlkEllipseAry, KindEllipse);
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindEllipse);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 40:
        r.henpei = real(value);
        break;
    case 41:
        r.kaisi = real(value);
        break;
    case 42:
        r.owari = real(value);
        break;
    default:
        commonGroup(r, code, value) || extrusionGroup(r, code, value) || pointGroup(r.center, 10, code, value)
            || pointGroup(r.endpoint, 11, code, value);
        break;
    }
}

void DxfReader::solidField(std::int32_t code, std::string_view value)
{
    TSolidBlk& r = record(m_d.SolidAry, m_d.BlkSolidAry, KindSolid);
    if (code == 0) {
        settleColor(r.color, r.layer);
        finish(KindSolid);
        return;
    }
    commonGroup(r, code, value) || pointGroup(r.p1, 10, code, value) || pointGroup(r.p2, 11, code, value)
        || pointGroup(r.p3, 12, code, value) || pointGroup(r.p4, 13, code, value);
}

// Group 76 gives the vertex count and resets the vertex index to 0. Each vertex is taken as ending
// with its group 30. Once the index reaches the count, the next group that is not 41, 76 or a
// common group finishes the leader. For example, with a count of 2, the 30 of the second vertex
// raises the index to 2, and the following group ends the record.
void DxfReader::leaderField(std::int32_t code, std::string_view value)
{
    TLeaderBlk& r = m_d.LeaderAry[m_ref[KindLeader].index];
    // These five groups are taken whenever they come.
    if (code == 41) {
        r.code41 = real(value);
        return;
    }
    if (code == 76) {
        r.code76 = smallInt(value);
        m_leaderVertex = 0;
        return;
    }
    if (commonGroup(r, code, value)) {
        return;
    }
    if (code == 0 || m_leaderVertex >= r.code76) {
        settleColor(r.color, r.layer);
        m_leaderVertex = -1;
        finish(KindLeader);
        return;
    }
    // Only the first three vertices are kept; the index still counts the others.
    TAcadPoint* const vertices[] = {&r.p1, &r.p2, &r.p3};
    // Before any group 76 the index is −1, so coordinates are read but not stored. The first group
    // 30 then brings the index to 0.
    TAcadPoint* const vertex = m_leaderVertex >= 0 && m_leaderVertex < 3 ? vertices[m_leaderVertex] : nullptr;
    if (code == 10 || code == 20 || code == 30) {
        const double coordinate = real(value);
        if (vertex) {
            setCoordinate(*vertex, code / 10 - 1, coordinate);
        }
        if (code == 30) {
            ++m_leaderVertex;
        }
    }
}

void DxfReader::splineField(std::int32_t code, std::string_view value)
{
    TSplineBlk& r = m_d.SplineAry[m_ref[KindSpline].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindSpline);
        break;
    case 70:
        r.code70 = smallInt(value);
        break;
    case 71:
        r.code71 = smallInt(value);
        break;
    case 72:
        r.code72 = smallInt(value);
        break;
    case 73:
        r.code73 = smallInt(value);
        break;
    case 74:
        r.code74 = smallInt(value);
        break;
    case 10:
        // A control point starts at group 10. Groups 20 and 30 then fill the last point, and are
        // dropped if no point has started. Values from groups 40 and 41 are appended to their own
        // lists in file order.
        r.code10Ary.push_back({real(value), 0.0, 0.0});
        break;
    case 20:
        if (!r.code10Ary.empty()) {
            r.code10Ary.back().y = real(value);
        }
        break;
    case 30:
        if (!r.code10Ary.empty()) {
            r.code10Ary.back().z = real(value);
        }
        break;
    case 40:
        r.code40Ary.push_back(real(value));
        break;
    case 41:
        r.code41Ary.push_back(real(value));
        break;
    default:
        commonGroup(r, code, value);
        break;
    }
}

void DxfReader::dimensionField(std::int32_t code, std::string_view value)
{
    TDimensionBlk& r = m_d.DimensionAry[m_ref[KindDimension].index];
    switch (code) {
    case 0:
        settleColor(r.color, r.layer);
        finish(KindDimension);
        break;
    case 62:
        r.color = smallInt(value);
        break;
    case 2:
        r.dimblkName = name(value);
        break;
    case 40:
        r.code40 = real(value);
        break;
    case 50:
        r.code50 = real(value);
        break;
    case 51:
        r.code51 = real(value);
        break;
    case 70:
        r.dimtype = smallInt(value);
        break;
    default:
        // Groups 10 to 16 fill p0 to P6, in that order.
        commonGroup(r, code, value) || extrusionGroup(r, code, value) || pointGroup(r.p0, 10, code, value)
            || pointGroup(r.p1, 11, code, value) || pointGroup(r.p2, 12, code, value)
            || pointGroup(r.p3, 13, code, value) || pointGroup(r.p4, 14, code, value)
            || pointGroup(r.p5, 15, code, value) || pointGroup(r.P6, 16, code, value);
        break;
    }
}

// The defaults that most entity records start with.
template <typename T> void setCommonDefaults(T& r)
{
    r.layer = u"0"_s;
    r.ltype = u"BYLAYER"_s;
    r.color = ByLayerColor;
}

// Opens a record of the given kind. It is block-side while a block body is open, drawing-side
// otherwise. FACE, LEADER, SPLINE and DIMENSION inside a block, and INSERT before any block
// exists, return without opening anything, so m_ref and m_marks keep their earlier values.
void DxfReader::startRecord(Kind kind, std::string_view value)
{
    const bool block = m_flags.blockBody;
    RecordRef ref {block, 0, 0};
    // Appends a zero-filled record to the table of the record's side, with the common defaults.
    auto start = [&](auto& drawingTable, auto& blockTable, bool setBlockName) -> auto&
    {
        auto& table = block ? blockTable : drawingTable;
        auto& r = appendRecord(table);
        ref.index = table.size() - 1;
        setCommonDefaults(r);
        if (block && setBlockName) {
            r.bname = m_blockName;
        }
        return r;
    };
    switch (kind) {
    case KindLine:
        start(m_d.LineAry, m_d.BlkLineAry, true).code210 = DefaultExtrusion;
        break;
    case KindCircle:
        start(m_d.CircleAry, m_d.BlkCircleAry, true).code210 = DefaultExtrusion;
        break;
    case KindArc:
        start(m_d.ArcAry, m_d.BlkArcAry, true).code210 = DefaultExtrusion;
        break;
    case KindLwPolyline:
    case KindPolyline: {
        TLwpBlk& r = start(m_d.LwpAry, m_d.BlkLwpAry, true);
        r.code210 = DefaultExtrusion;
        // The polyline's own index becomes the ihand that appendVertex copies into every vertex.
        r.ihand = static_cast<std::int32_t>(ref.index);
        break;
    }
    case KindText: {
        // Text records skip setCommonDefaults. They get the by-layer colour and unit factors in
        // groups 41 and 44, and the embedded-object skip is reset for the new record.
        std::vector<TTextBlk>& table = block ? m_d.BlkTextAry : m_d.TextAry;
        TTextBlk& r = appendRecord(table);
        ref.index = table.size() - 1;
        if (block) {
            r.bname = m_blockName;
        }
        r.color = ByLayerColor;
        r.code41 = 1.0;
        r.code44 = 1.0;
        r.code210 = DefaultExtrusion;
        r.mtflag = value == "MTEXT";
        r.atflag = value == "ATTRIB";
        m_textEmbeddedObject = false;
        break;
    }
    case KindInsert: {
        if (block && m_d.BlockAry.empty()) {
            return;
        }
        std::vector<TInsertBlk>& table = block ? m_d.BlockAry.back().InsertAry : m_d.ModelInsertAry;
        TInsertBlk& r = table.emplace_back();
        ref.index = table.size() - 1;
        // blockIndex records which block's InsertAry holds the record, since blocks opened later
        // do not move it.
        ref.blockIndex = block ? m_d.BlockAry.size() - 1 : 0;
        setCommonDefaults(r);
        r.scale = {1.0, 1.0, 1.0};
        r.code210 = DefaultExtrusion;
        // dimBlkName takes the last block name read on both sides, including for an INSERT outside
        // any block.
        r.dimBlkName = m_blockName;
        break;
    }
    case KindFace:
        if (block) {
            return;
        }
        // The same table is given twice because these kinds are never opened inside a block.
        start(m_d.FaceAry, m_d.FaceAry, false).count = 3;
        break;
    case KindEllipse:
        start(m_d.EllipseAry, m_d.BlkEllipseAry, false).code210 = DefaultExtrusion;
        break;
    case KindSolid:
        start(m_d.SolidAry, m_d.BlkSolidAry, true);
        break;
    case KindLeader:
        if (block) {
            return;
        }
        start(m_d.LeaderAry, m_d.LeaderAry, false);
        m_leaderVertex = -1;
        break;
    case KindSpline:
        if (block) {
            return;
        }
        start(m_d.SplineAry, m_d.SplineAry, false);
        break;
    case KindDimension:
        if (block) {
            return;
        }
        start(m_d.DimensionAry, m_d.DimensionAry, false).code210 = DefaultExtrusion;
        break;
    }
    m_ref[kind] = ref;
    m_marks |= bit(kind);
}

// Finishes the read: it guarantees at least layer "0", decodes texts only in the tables that hold
// any, and resets progress to 0. m_result is moved out, so close is the reader's last call.
DxfReadResult DxfReader::close()
{
    if (m_d.LayerAry.empty()) {
        m_d.LayerAry.push_back(makeDefaultLayer(u"0"_s));
    }
    if (!m_d.BlkTextAry.empty()) {
        DecodeBlkTextUnicode(m_d);
    }
    if (!m_d.TextAry.empty()) {
        DecodeTextUnicode(m_d);
    }
    if (m_progress) {
        m_progress(0, ProgressMaximum);
    }
    return std::move(m_result);
}

} // namespace dxf_reading

using namespace Qt::Literals::StringLiterals;
using dxf_reading::DxfReader;

// Reads a DXF held in memory. A memory budget or allocation failure becomes an "error" failure
// with a reason, and close() still returns whatever was read up to that point.
DxfReadResult ReadDxfBuffer(TDrawing& drawing, QByteArrayView bytes, const QString& fileName,
    TextEncoding encoding, const DxfProgress& progress)
{
    DxfReader reader(drawing, encoding, fileName, progress);
    try {
        DxfPairScanner scanner(bytes);
        reader.run(scanner, bytes.size());
    } catch (const MemoryBudgetExceeded& e) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(QString::fromUtf8(e.what()), true);
    } catch (const std::bad_alloc&) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(u"not enough memory"_s);
    }
    return reader.close();
}

// Reads a file with a default-constructed split control, which the caller never sees.
DxfReadResult ReadDxfFile(
    TDrawing& drawing, const QString& fileName, TextEncoding encoding, const DxfProgress& progress)
{
    DxfSplitControl split;
    return ReadDxfFile(drawing, fileName, encoding, split, progress);
}

DxfReadResult ReadDxfFile(TDrawing& drawing, const QString& fileName, TextEncoding encoding,
    DxfSplitControl& split, const DxfProgress& progress)
{
    // The outputs are reset first, so the caller sees no stale split offset even when the read
    // ends early.
    split.splitOffset = -1;
    split.merged = false;
    DxfReader reader(drawing, encoding, fileName, progress);
    if (split.mode != DxfSplitControl::Mode::Never) {
        reader.allowSplit(split);
    }
    QFile file;
    const FileKind kind = openForReading(file, fileName);
    // A missing file is not a failure: the result is an empty read with layer "0" added by
    // close().
    if (kind == FileKind::Missing) {
        return reader.close();
    }
    if (!file.isOpen()) {
        // A folder, a pipe or a device is not read: a pipe would block the read for good.
        reader.setFailure(u"busy"_s, u"DXFファイルは使用中です．"_s);
        reader.setReason(kind == FileKind::Regular ? u"the file cannot be opened"_s : fileKindProblem(kind));
        return reader.close();
    }
    try {
        DxfPairScanner scanner(file);
        reader.run(scanner, file.size());
    } catch (const MemoryBudgetExceeded& e) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(QString::fromUtf8(e.what()), true);
    } catch (const std::bad_alloc&) {
        reader.setFailure(u"error"_s, u"DXFファイル読み込み失敗．"_s);
        reader.setReason(u"not enough memory"_s);
    }
    return reader.close();
}

// Returns the colour of the first layer with this name, searching in order. For an unknown name it
// appends a default layer of that name, so the next call finds it, and returns 7.
SmallInt GetLayerColor(TDrawing& drawing, const QString& name)
{
    for (const TLayer& layer : drawing.LayerAry) {
        if (layer.Name == name) {
            return layer.color;
        }
    }
    drawing.LayerAry.push_back(makeDefaultLayer(name));
    return 7;
}

} // namespace zelkova
