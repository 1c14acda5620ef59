#include "dxf/block_expansion.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include <QHash>
#include <QString>

#include "dxf/dxf_constants.h"
#include "dxf/point_arithmetic.h"
#include "dxf/segment_records.h"
#include "platform/base/vector_state.h"

namespace zelkova {

namespace {

struct IndexRange {
    std::size_t begin;
    std::size_t end;
};

// Where the records of one definition name lie in each block table. Usually one range per table;
// two definitions of the same name give two, in table order.
struct DefinitionRecords {
    std::vector<IndexRange> lines;
    std::vector<IndexRange> circles;
    std::vector<IndexRange> arcs;
    std::vector<IndexRange> texts;
    std::vector<IndexRange> solids;
};

// Everything the expansion needs to know about one name: the block records named so, the first
// definition of that name, the visible drawing references that place it, and whether a DIMENSION
// draws through it.
struct NameEntry {
    DefinitionRecords records;
    std::optional<std::size_t> firstDefinition; ///< index in BlockAry
    std::vector<std::size_t> placements; ///< indices in ModelInsertAry of visible references
    bool dimensionPicture = false;
};

} // namespace

// The block tables, definitions, drawing references and dimensions indexed by name once, so that
// expanding a reference costs the records it copies and not a scan of every block record. The
// reader writes the records of a definition together, so the index holds runs of equal names
// rather than single records.
struct BlockExpansion::Index {
    explicit Index(const TDrawing& d)
    {
        m_names.reserve(static_cast<qsizetype>(d.BlockAry.size()));
        addRuns(d.BlkLineAry, &DefinitionRecords::lines);
        addRuns(d.BlkCircleAry, &DefinitionRecords::circles);
        addRuns(d.BlkArcAry, &DefinitionRecords::arcs);
        addRuns(d.BlkTextAry, &DefinitionRecords::texts);
        addRuns(d.BlkSolidAry, &DefinitionRecords::solids);
        for (std::size_t i = 0; i < d.BlockAry.size(); ++i) {
            NameEntry& entry = m_names[d.BlockAry[i].name];
            if (!entry.firstDefinition) {
                entry.firstDefinition = i;
            }
        }
        for (std::size_t i = 0; i < d.ModelInsertAry.size(); ++i) {
            if (d.ModelInsertAry[i].code60 == 0) {
                m_names[d.ModelInsertAry[i].name].placements.push_back(i);
            }
        }
        for (const TDimensionBlk& dimension : d.DimensionAry) {
            m_names[dimension.dimblkName].dimensionPicture = true;
        }
        m_noDimensions = d.DimensionAry.empty();
        clearUpperVectorState(); // after hashing names
    }

    // The entry of a name, or null when the drawing never uses it.
    const NameEntry* find(const QString& name) const
    {
        const auto it = m_names.constFind(name);
        clearUpperVectorState(); // after hashing the name
        return it == m_names.cend() ? nullptr : &*it;
    }

    // Whether ExpandNestedInserts expands an entry prepared from a reference held by the definition
    // holder: a named one always; an anonymous one when it is a dimension picture or the drawing
    // has no dimensions.
    bool isExpandableHolder(const QString& holder) const
    {
        if (!holder.startsWith(u'*') || m_noDimensions) {
            return true;
        }
        const NameEntry* entry = find(holder);
        return entry != nullptr && entry->dimensionPicture;
    }

private:
    template <typename Record>
    void addRuns(const std::vector<Record>& table, std::vector<IndexRange> DefinitionRecords::*member)
    {
        for (std::size_t i = 0; i < table.size();) {
            std::size_t end = i + 1;
            while (end < table.size() && table[end].bname == table[i].bname) {
                ++end;
            }
            (m_names[table[i].bname].records.*member).push_back({i, end});
            i = end;
        }
    }

    QHash<QString, NameEntry> m_names;
    bool m_noDimensions = true;
};

namespace {

// sum += a * b, stopping at the largest size: the counts of a hostile drawing can multiply past
// 64 bits, and a wrapped count would look small.
void addProduct(std::size_t& sum, std::size_t a, std::size_t b)
{
    constexpr std::size_t Most = std::numeric_limits<std::size_t>::max();
    const std::size_t product = b != 0 && a > Most / b ? Most : a * b;
    sum = product > Most - sum ? Most : sum + product;
}

std::size_t countOf(const std::vector<IndexRange>& ranges)
{
    std::size_t count = 0;
    for (const IndexRange& r : ranges) {
        count += r.end - r.begin;
    }
    return count;
}

template <typename Record, typename Visit>
void forEachRecord(const std::vector<Record>& table, const std::vector<IndexRange>& ranges, Visit visit)
{
    for (const IndexRange& r : ranges) {
        for (std::size_t i = r.begin; i < r.end; ++i) {
            visit(table[i]);
        }
    }
}

bool takesOwnersLayer(const QString& layer, SmallInt color)
{
    static constexpr QStringView LayerZero = u"0";
    return color == 0 || layer == LayerZero;
}

// GetLayerColor over an index of the layer table that follows the layers appended meanwhile.
// Scanning the whole table once per reference made drawings with many layers and many
// references take minutes.
class LayerColors {
public:
    explicit LayerColors(TDrawing& d)
        : m_drawing(d)
    {
    }
    SmallInt get(const QString& name)
    {
        std::vector<TLayer>& layers = m_drawing.LayerAry;
        for (; m_indexed < layers.size(); ++m_indexed) {
            if (!m_first.contains(layers[m_indexed].Name)) {
                m_first.insert(layers[m_indexed].Name, m_indexed);
            }
        }
        const auto it = m_first.constFind(name);
        clearUpperVectorState(); // after hashing names
        if (it != m_first.cend()) {
            return layers[*it].color;
        }
        layers.push_back(makeDefaultLayer(name)); // as GetLayerColor adds a missing layer
        return layers.back().color;
    }

private:
    TDrawing& m_drawing;
    QHash<QString, std::size_t> m_first; // first index of each name
    std::size_t m_indexed = 0; // the layers indexed so far
};

// The colour of an owner's layer, looked up the first time a record needs it: the lookup may
// append the layer, which must not happen for an owner whose records all keep their own.
class OwnerLayerColor {
public:
    OwnerLayerColor(LayerColors& colors, const QString& layer)
        : m_colors(colors)
        , m_layer(layer)
    {
    }
    SmallInt get()
    {
        if (!m_color) {
            m_color = m_colors.get(m_layer);
        }
        return *m_color;
    }

private:
    LayerColors& m_colors;
    const QString& m_layer;
    std::optional<SmallInt> m_color;
};

// One reference R of a definition D: maps D's points into the drawing and applies the layer rule.
class Placement {
public:
    Placement(LayerColors& colors, const TInsertBlk& reference, const TBlockBlk& definition)
        : m_reference(reference)
        , m_definitionBase(definition.base)
        , m_layerColor(colors, reference.layer)
    {
        // The same angle and factors as RotatePointCW(p, -rotate), worked out once per reference.
        const double angle = -reference.rotate * DegToRad;
        m_cos = std::cos(angle);
        m_sin = std::sin(angle);
        m_radiusFactor = std::fabs(reference.scale.x);
    }

    TAcadPoint map(const TAcadPoint& p) const
    {
        const TAcadPoint s = ScalePoint(SubPoints(p, m_definitionBase), m_reference.scale);
        return AddPoints(m_reference.base, {s.x * m_cos + s.y * m_sin, -s.x * m_sin + s.y * m_cos, s.z});
    }

    double radiusFactor() const { return m_radiusFactor; }
    double rotation() const { return m_reference.rotate; }

    template <typename Record> void adopt(Record& copy)
    {
        copy.code67 = m_reference.code67;
        copy.code210 = m_reference.code210;
        if (takesOwnersLayer(copy.layer, copy.color)) {
            if constexpr (requires { copy.ltype; }) {
                copy.ltype = m_reference.ltype;
            }
            copy.layer = m_reference.layer;
            copy.color = m_layerColor.get();
        }
    }

private:
    const TInsertBlk& m_reference;
    TAcadPoint m_definitionBase;
    OwnerLayerColor m_layerColor;
    double m_cos = 1.0;
    double m_sin = 0.0;
    double m_radiusFactor = 1.0;
};

// A reference that can be expanded, with what it expands to.
struct Expansion {
    const TInsertBlk* reference;
    const TBlockBlk* definition;
    const DefinitionRecords* records;
};

// The expansion of a reference, when a definition of its name exists.
std::optional<Expansion> expansionOf(
    const TDrawing& d, const BlockExpansion::Index& index, const TInsertBlk& reference)
{
    const NameEntry* entry = index.find(reference.name);
    if (entry == nullptr || !entry->firstDefinition) {
        return std::nullopt;
    }
    return Expansion {&reference, &d.BlockAry[*entry->firstDefinition], &entry->records};
}

void reserveFor(TDrawing& d, const std::vector<Expansion>& expansions)
{
    std::size_t lines = 0, circles = 0, arcs = 0, texts = 0;
    for (const Expansion& e : expansions) {
        lines += countOf(e.records->lines);
        circles += countOf(e.records->circles);
        arcs += countOf(e.records->arcs);
        texts += countOf(e.records->texts);
    }
    d.LineAry.reserve(d.LineAry.size() + lines);
    d.CircleAry.reserve(d.CircleAry.size() + circles);
    d.ArcAry.reserve(d.ArcAry.size() + arcs);
    d.TextAry.reserve(d.TextAry.size() + texts);
}

// The copy rule for one reference.
void copyDefinition(TDrawing& d, LayerColors& colors, const Expansion& e)
{
    Placement placement(colors, *e.reference, *e.definition);
    // Each record is copied in place and then changed there: one copy of the whole record.
    forEachRecord(d.BlkLineAry, e.records->lines, [&](const TAcadLineBlk& s) {
        TAcadLineBlk& c = d.LineAry.emplace_back(s);
        c.st = placement.map(s.st);
        c.ed = placement.map(s.ed);
        placement.adopt(c);
    });
    forEachRecord(d.BlkCircleAry, e.records->circles, [&](const TCircleBlk& s) {
        TCircleBlk& c = d.CircleAry.emplace_back(s);
        c.center = placement.map(s.center);
        c.hankei = s.hankei * placement.radiusFactor();
        placement.adopt(c);
    });
    forEachRecord(d.BlkArcAry, e.records->arcs, [&](const TArcBlk& s) {
        TArcBlk& c = d.ArcAry.emplace_back(s);
        c.center = placement.map(s.center);
        c.hankei = s.hankei * placement.radiusFactor();
        // Angles turn with the reference but are not mirrored by a negative scale.
        c.st = s.st + placement.rotation();
        c.ed = s.ed + placement.rotation();
        placement.adopt(c);
    });
    forEachRecord(d.BlkTextAry, e.records->texts, [&](const TTextBlk& s) {
        TTextBlk& c = d.TextAry.emplace_back(s);
        c.pt10 = placement.map(s.pt10);
        if (!s.mtflag) {
            c.pt11 = placement.map(s.pt11); // an MTEXT's pt11 is a direction, not a point
        }
        c.code40 = s.code40 * placement.radiusFactor();
        placement.adopt(c);
    });
}

// A dimension's picture: the definition's own records at their own coordinates, layers and
// colours; solids as the triangle of their first three corners; circles are left out.
void copyDimensionPicture(TDrawing& d, const DefinitionRecords& records)
{
    forEachRecord(d.BlkLineAry, records.lines, [&](const TAcadLineBlk& s) { d.LineAry.push_back(s); });
    forEachRecord(d.BlkArcAry, records.arcs, [&](const TArcBlk& s) { d.ArcAry.push_back(s); });
    forEachRecord(d.BlkSolidAry, records.solids, [&](const TSolidBlk& s) {
        for (const auto& [st, ed] :
            {std::pair {&s.p1, &s.p2}, std::pair {&s.p2, &s.p3}, std::pair {&s.p3, &s.p1}}) {
            appendSegment(d.LineAry, *st, *ed, s.layer, s.ltype, s.color).bname = s.bname;
        }
    });
    forEachRecord(d.BlkTextAry, records.texts, [&](const TTextBlk& s) { d.TextAry.push_back(s); });
}

void expandNested(TDrawing& drawing, const BlockExpansion::Index& index)
{
    std::vector<Expansion> expansions;
    for (const TInsertBlk& nested : drawing.BlkInsertAry) {
        if (nested.code60 != 0 || !index.isExpandableHolder(nested.dimBlkName)) {
            continue;
        }
        if (const std::optional<Expansion> e = expansionOf(drawing, index, nested)) {
            expansions.push_back(*e);
        }
    }
    reserveFor(drawing, expansions);
    LayerColors colors(drawing);
    for (const Expansion& e : expansions) {
        copyDefinition(drawing, colors, e);
    }
}

} // namespace

BlockExpansion::BlockExpansion(const TDrawing& drawing)
    : m_index(std::make_unique<Index>(drawing))
{
}

BlockExpansion::~BlockExpansion() = default;

std::size_t ExpansionCounts::total() const
{
    std::size_t sum = 0;
    for (const std::size_t count : {lines, circles, arcs, texts, nestedReferences}) {
        addProduct(sum, count, 1);
    }
    return sum;
}

ExpansionCounts BlockExpansion::expandedRecords(const TDrawing& drawing) const
{
    ExpansionCounts counts;
    auto addCopies = [&](const QString& name, std::size_t copies) {
        const NameEntry* entry = m_index->find(name);
        if (copies == 0 || entry == nullptr || !entry->firstDefinition) {
            return;
        }
        addProduct(counts.lines, copies, countOf(entry->records.lines));
        addProduct(counts.circles, copies, countOf(entry->records.circles));
        addProduct(counts.arcs, copies, countOf(entry->records.arcs));
        addProduct(counts.texts, copies, countOf(entry->records.texts));
    };
    for (const TInsertBlk& reference : drawing.ModelInsertAry) {
        if (reference.code60 == 0) {
            addCopies(reference.name, 1);
        }
    }
    for (const TBlockBlk& definition : drawing.BlockAry) {
        const NameEntry* entry = m_index->find(definition.name);
        if (definition.code60 != 0 || entry == nullptr) {
            continue;
        }
        if (entry->dimensionPicture) {
            counts.lines += countOf(entry->records.lines) + 3 * countOf(entry->records.solids);
            counts.arcs += countOf(entry->records.arcs);
            counts.texts += countOf(entry->records.texts);
        }
        const std::size_t copies = entry->placements.size() + (definition.name.startsWith(u'*') ? 1 : 0);
        addProduct(counts.nestedReferences, copies, definition.InsertAry.size());
        for (const TInsertBlk& nested : definition.InsertAry) {
            if (nested.code60 == 0 && m_index->isExpandableHolder(nested.dimBlkName)) {
                addCopies(nested.name, copies);
            }
        }
    }
    return counts;
}

void BlockExpansion::expandModelInserts(TDrawing& drawing) const
{
    std::vector<Expansion> expansions;
    for (const TInsertBlk& reference : drawing.ModelInsertAry) {
        if (reference.code60 != 0) {
            continue; // an invisible reference adds nothing
        }
        if (const std::optional<Expansion> e = expansionOf(drawing, *m_index, reference)) {
            expansions.push_back(*e);
        }
    }
    reserveFor(drawing, expansions);
    LayerColors colors(drawing);
    for (const Expansion& e : expansions) {
        copyDefinition(drawing, colors, e);
    }
}

void BlockExpansion::expandBlocks(TDrawing& drawing) const
{
    LayerColors colors(drawing);
    for (const TBlockBlk& definition : drawing.BlockAry) {
        const NameEntry* entry = m_index->find(definition.name);
        if (definition.code60 != 0 || entry == nullptr) {
            continue; // every definition is in the index; a null entry cannot happen
        }
        if (entry->dimensionPicture) {
            copyDimensionPicture(drawing, entry->records);
        }
        if (definition.InsertAry.empty()) {
            continue;
        }
        for (const std::size_t r : entry->placements) {
            const TInsertBlk& reference = drawing.ModelInsertAry[r];
            Placement placement(colors, reference, definition);
            for (const TInsertBlk& nested : definition.InsertAry) {
                TInsertBlk n = nested;
                placement.adopt(n);
                n.rotate = nested.rotate + reference.rotate;
                n.scale = ScalePoint(nested.scale, reference.scale);
                n.base = placement.map(nested.base);
                drawing.BlkInsertAry.push_back(std::move(n));
            }
        }
        if (definition.name.startsWith(u'*')) {
            // Anonymous definitions (dimension pictures among them) are drawn where they stand, so
            // their references are taken at block coordinates too, with the definition's layer.
            OwnerLayerColor layerColor(colors, definition.layer);
            for (const TInsertBlk& nested : definition.InsertAry) {
                TInsertBlk n = nested;
                if (takesOwnersLayer(n.layer, n.color)) {
                    n.ltype = definition.ltype;
                    n.layer = definition.layer;
                    n.color = layerColor.get();
                }
                drawing.BlkInsertAry.push_back(std::move(n));
            }
        }
    }
    expandNested(drawing, *m_index);
}

ExpansionCounts ExpandedRecordsHint(const TDrawing& drawing)
{
    return BlockExpansion(drawing).expandedRecords(drawing);
}

void ExpandModelInserts(TDrawing& drawing)
{
    BlockExpansion(drawing).expandModelInserts(drawing);
}

void ExpandBlocks(TDrawing& drawing)
{
    BlockExpansion(drawing).expandBlocks(drawing);
}

void ExpandNestedInserts(TDrawing& drawing)
{
    const BlockExpansion::Index index(drawing);
    expandNested(drawing, index);
}

} // namespace zelkova
