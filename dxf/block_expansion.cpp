#include "dxf/block_expansion.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <QString>

#include "dxf/dxf_constants.h"
#include "dxf/point_arithmetic.h"
#include "dxf/segment_records.h"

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

// A scalar hash of a name's characters. Qt's own string hash uses wide vector instructions that
// are slow to start on some processors and leave state that slows the floating-point code after
// them; the index hashes tens of thousands of names between other work.
struct NameHash {
    std::size_t operator()(const QString& name) const
    {
        const QStringView view(name);
        return std::hash<std::u16string_view> {}(
            std::u16string_view(view.utf16(), static_cast<std::size_t>(view.size())));
    }
};

} // namespace

// The block tables, definitions, drawing references and dimensions indexed by name once, so that
// expanding a reference costs the records it copies and not a scan of every block record. The
// reader writes the records of a definition together, so the index holds runs of equal names
// rather than single records. The names of the definitions, of the drawing references and of the
// references inside definitions are looked up here once, not again by each pass.
struct BlockExpansion::Index {
    explicit Index(const TDrawing& d)
    {
        m_slots.reserve(d.BlockAry.size());
        m_entries.reserve(d.BlockAry.size());
        addRuns(d.BlkLineAry, &DefinitionRecords::lines);
        addRuns(d.BlkCircleAry, &DefinitionRecords::circles);
        addRuns(d.BlkArcAry, &DefinitionRecords::arcs);
        addRuns(d.BlkTextAry, &DefinitionRecords::texts);
        addRuns(d.BlkSolidAry, &DefinitionRecords::solids);
        std::vector<std::size_t> definitionSlots;
        definitionSlots.reserve(d.BlockAry.size());
        for (std::size_t i = 0; i < d.BlockAry.size(); ++i) {
            const std::size_t slot = slotOf(d.BlockAry[i].name);
            definitionSlots.push_back(slot);
            if (!m_entries[slot].firstDefinition) {
                m_entries[slot].firstDefinition = i;
            }
        }
        std::vector<std::size_t> referenceSlots(d.ModelInsertAry.size(), NoSlot);
        for (std::size_t i = 0; i < d.ModelInsertAry.size(); ++i) {
            if (d.ModelInsertAry[i].code60 == 0) {
                referenceSlots[i] = slotOf(d.ModelInsertAry[i].name);
                m_entries[referenceSlots[i]].placements.push_back(i);
            }
        }
        for (const TDimensionBlk& dimension : d.DimensionAry) {
            m_entries[slotOf(dimension.dimblkName)].dimensionPicture = true;
        }
        m_noDimensions = d.DimensionAry.empty();

        // No entry is added from here on, so pointers to them hold.
        m_definitions.reserve(definitionSlots.size());
        for (const std::size_t slot : definitionSlots) {
            m_definitions.push_back(&m_entries[slot]);
        }
        m_references.reserve(referenceSlots.size());
        for (const std::size_t slot : referenceSlots) {
            m_references.push_back(slot == NoSlot ? nullptr : expandable(&m_entries[slot]));
        }
        m_nestedBegin.reserve(d.BlockAry.size() + 1);
        for (const TBlockBlk& definition : d.BlockAry) {
            m_nestedBegin.push_back(m_nested.size());
            for (const TInsertBlk& nested : definition.InsertAry) {
                m_nested.push_back(nestedExpansion(nested));
            }
        }
        m_nestedBegin.push_back(m_nested.size());
    }

    // The entry of a name, or null when the drawing never uses it.
    const NameEntry* find(const QString& name) const
    {
        const auto it = m_slots.find(name);
        return it == m_slots.end() ? nullptr : &m_entries[it->second];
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

    // The entry of a reference inside a definition that ExpandNestedInserts expands, or null.
    const NameEntry* nestedExpansion(const TInsertBlk& nested) const
    {
        if (nested.code60 != 0 || !isExpandableHolder(nested.dimBlkName)) {
            return nullptr;
        }
        return expandable(find(nested.name));
    }

    // The entry of BlockAry[i]'s name.
    const NameEntry& definition(std::size_t i) const { return *m_definitions[i]; }

    // The entry of ModelInsertAry[i] when it is visible and names an existing definition, else null.
    const NameEntry* reference(std::size_t i) const { return m_references[i]; }

    // nestedExpansion of each reference inside BlockAry[i], in order.
    std::span<const NameEntry* const> nested(std::size_t i) const
    {
        return std::span<const NameEntry* const>(m_nested).subspan(
            m_nestedBegin[i], m_nestedBegin[i + 1] - m_nestedBegin[i]);
    }

private:
    static constexpr std::size_t NoSlot = std::numeric_limits<std::size_t>::max();

    static const NameEntry* expandable(const NameEntry* entry)
    {
        return entry != nullptr && entry->firstDefinition ? entry : nullptr;
    }

    std::size_t slotOf(const QString& name)
    {
        const auto [it, added] = m_slots.try_emplace(name, m_entries.size());
        if (added) {
            m_entries.emplace_back();
        }
        return it->second;
    }

    template <typename Record>
    void addRuns(const std::vector<Record>& table, std::vector<IndexRange> DefinitionRecords::*member)
    {
        for (std::size_t i = 0; i < table.size();) {
            std::size_t end = i + 1;
            while (end < table.size() && table[end].bname == table[i].bname) {
                ++end;
            }
            (m_entries[slotOf(table[i].bname)].records.*member).push_back({i, end});
            i = end;
        }
    }

    std::unordered_map<QString, std::size_t, NameHash> m_slots; // index in m_entries of each name
    std::vector<NameEntry> m_entries;
    std::vector<const NameEntry*> m_definitions;
    std::vector<const NameEntry*> m_references;
    std::vector<const NameEntry*> m_nested;
    std::vector<std::size_t> m_nestedBegin;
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
void forEachRecord(std::vector<Record>& table, const std::vector<IndexRange>& ranges, Visit visit)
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
            m_first.try_emplace(layers[m_indexed].Name, m_indexed);
        }
        const auto it = m_first.find(name);
        if (it != m_first.end()) {
            return layers[it->second].color;
        }
        layers.push_back(makeDefaultLayer(name)); // as GetLayerColor adds a missing layer
        return layers.back().color;
    }

private:
    TDrawing& m_drawing;
    std::unordered_map<QString, std::size_t, NameHash> m_first; // first index of each name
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
        if (!m_known) {
            m_color = m_colors.get(m_layer);
            m_known = true;
        }
        return m_color;
    }

private:
    LayerColors& m_colors;
    const QString& m_layer;
    bool m_known = false;
    SmallInt m_color = 0;
};

// The strings of a block record, moved out while the record is copied and moved back after: a
// moved QString is a pointer handed over, a copied one an atomic update of its reference count.
// Copying each record whole and then replacing its layer and linetype took seven such updates
// per record; copying it bare and giving the copy its final strings takes one per string.
template <typename Record> class StringsAside {
public:
    explicit StringsAside(Record& record)
        : m_record(record)
    {
        exchange();
    }
    ~StringsAside() { exchange(); }
    StringsAside(const StringsAside&) = delete;
    StringsAside& operator=(const StringsAside&) = delete;

    QString bname;
    QString layer;
    QString ltype; ///< stays empty for a record without a linetype
    QString str; ///< stays empty for a record without a text

private:
    // Swaps the strings held here with the record's: out on construction, back on destruction.
    void exchange()
    {
        bname.swap(m_record.bname);
        layer.swap(m_record.layer);
        if constexpr (requires { m_record.ltype; }) {
            ltype.swap(m_record.ltype);
        }
        if constexpr (requires { m_record.str; }) {
            str.swap(m_record.str);
        }
    }

    Record& m_record;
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

    // Appends the copy of a definition record with adopt applied; the caller maps its points.
    // The source is the same when this returns.
    template <typename Record> Record& appendAdopted(std::vector<Record>& table, Record& source)
    {
        const StringsAside<Record> strings(source);
        prefetchForAppend(table);
        Record& copy = table.emplace_back(std::as_const(source));
        copy.code67 = m_reference.code67;
        copy.code210 = m_reference.code210;
        assignString(copy.bname, strings.bname);
        const bool owners = takesOwnersLayer(strings.layer, source.color);
        assignString(copy.layer, owners ? m_reference.layer : strings.layer);
        if constexpr (requires { copy.ltype; }) {
            assignString(copy.ltype, owners ? m_reference.ltype : strings.ltype);
        }
        if constexpr (requires { copy.str; }) {
            assignString(copy.str, strings.str);
        }
        if (owners) {
            copy.color = m_layerColor.get();
        }
        return copy;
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

// The expansion of a reference whose entry names an existing definition.
Expansion expansionOf(const TDrawing& d, const NameEntry& entry, const TInsertBlk& reference)
{
    return Expansion {&reference, &d.BlockAry[*entry.firstDefinition], &entry.records};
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
    forEachRecord(d.BlkLineAry, e.records->lines, [&](TAcadLineBlk& s) {
        TAcadLineBlk& c = placement.appendAdopted(d.LineAry, s);
        c.st = placement.map(s.st);
        c.ed = placement.map(s.ed);
    });
    forEachRecord(d.BlkCircleAry, e.records->circles, [&](TCircleBlk& s) {
        TCircleBlk& c = placement.appendAdopted(d.CircleAry, s);
        c.center = placement.map(s.center);
        c.hankei = s.hankei * placement.radiusFactor();
    });
    forEachRecord(d.BlkArcAry, e.records->arcs, [&](TArcBlk& s) {
        TArcBlk& c = placement.appendAdopted(d.ArcAry, s);
        c.center = placement.map(s.center);
        c.hankei = s.hankei * placement.radiusFactor();
        // Angles turn with the reference but are not mirrored by a negative scale.
        c.st = s.st + placement.rotation();
        c.ed = s.ed + placement.rotation();
    });
    forEachRecord(d.BlkTextAry, e.records->texts, [&](TTextBlk& s) {
        TTextBlk& c = placement.appendAdopted(d.TextAry, s);
        c.pt10 = placement.map(s.pt10);
        if (!s.mtflag) {
            c.pt11 = placement.map(s.pt11); // an MTEXT's pt11 is a direction, not a point
        }
        c.code40 = s.code40 * placement.radiusFactor();
    });
}

// The copy rule for each reference, in order, with the room for their records taken first.
void copyDefinitions(TDrawing& d, const std::vector<Expansion>& expansions)
{
    reserveFor(d, expansions);
    LayerColors colors(d);
    for (const Expansion& e : expansions) {
        copyDefinition(d, colors, e);
    }
}

// A dimension's picture: the definition's own records at their own coordinates, layers and
// colours; solids as the triangle of their first three corners; circles are left out.
void copyDimensionPicture(TDrawing& d, const DefinitionRecords& records)
{
    auto append = [](auto& table, const auto& record) {
        prefetchForAppend(table);
        table.push_back(record);
    };
    forEachRecord(d.BlkLineAry, records.lines, [&](const TAcadLineBlk& s) { append(d.LineAry, s); });
    forEachRecord(d.BlkArcAry, records.arcs, [&](const TArcBlk& s) { append(d.ArcAry, s); });
    forEachRecord(d.BlkSolidAry, records.solids, [&](const TSolidBlk& s) {
        for (const auto& [st, ed] :
            {std::pair {&s.p1, &s.p2}, std::pair {&s.p2, &s.p3}, std::pair {&s.p3, &s.p1}}) {
            appendSegment(d.LineAry, *st, *ed, s.layer, s.ltype, s.color).bname = s.bname;
        }
    });
    forEachRecord(d.BlkTextAry, records.texts, [&](const TTextBlk& s) { append(d.TextAry, s); });
}

// Expands the entries of BlkInsertAry whose expansion entry (parallel to the table) is not null.
void expandNested(TDrawing& drawing, std::span<const NameEntry* const> entries)
{
    std::vector<Expansion> expansions;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i] != nullptr) {
            expansions.push_back(expansionOf(drawing, *entries[i], drawing.BlkInsertAry[i]));
        }
    }
    copyDefinitions(drawing, expansions);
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
    auto addCopies = [&](const NameEntry* entry, std::size_t copies) {
        if (copies == 0 || entry == nullptr) {
            return;
        }
        addProduct(counts.lines, copies, countOf(entry->records.lines));
        addProduct(counts.circles, copies, countOf(entry->records.circles));
        addProduct(counts.arcs, copies, countOf(entry->records.arcs));
        addProduct(counts.texts, copies, countOf(entry->records.texts));
    };
    for (std::size_t i = 0; i < drawing.ModelInsertAry.size(); ++i) {
        addCopies(m_index->reference(i), 1);
    }
    for (std::size_t i = 0; i < drawing.BlockAry.size(); ++i) {
        const TBlockBlk& definition = drawing.BlockAry[i];
        if (definition.code60 != 0) {
            continue;
        }
        const NameEntry& entry = m_index->definition(i);
        if (entry.dimensionPicture) {
            counts.lines += countOf(entry.records.lines) + 3 * countOf(entry.records.solids);
            counts.arcs += countOf(entry.records.arcs);
            counts.texts += countOf(entry.records.texts);
        }
        const std::size_t copies = entry.placements.size() + (definition.name.startsWith(u'*') ? 1 : 0);
        addProduct(counts.nestedReferences, copies, definition.InsertAry.size());
        for (const NameEntry* nested : m_index->nested(i)) {
            addCopies(nested, copies);
        }
    }
    return counts;
}

void BlockExpansion::expandModelInserts(TDrawing& drawing) const
{
    std::vector<Expansion> expansions;
    for (std::size_t i = 0; i < drawing.ModelInsertAry.size(); ++i) {
        // An invisible reference, or one without a definition, adds nothing.
        if (const NameEntry* entry = m_index->reference(i)) {
            expansions.push_back(expansionOf(drawing, *entry, drawing.ModelInsertAry[i]));
        }
    }
    copyDefinitions(drawing, expansions);
}

void BlockExpansion::expandBlocks(TDrawing& drawing) const
{
    LayerColors colors(drawing);
    // What ExpandNestedInserts would look up for each entry of BlkInsertAry, taken from the index
    // for the entries put there below.
    std::vector<const NameEntry*> nestedEntries;
    for (const TInsertBlk& earlier : drawing.BlkInsertAry) {
        nestedEntries.push_back(m_index->nestedExpansion(earlier));
    }
    for (std::size_t i = 0; i < drawing.BlockAry.size(); ++i) {
        const TBlockBlk& definition = drawing.BlockAry[i];
        if (definition.code60 != 0) {
            continue;
        }
        const NameEntry& entry = m_index->definition(i);
        if (entry.dimensionPicture) {
            copyDimensionPicture(drawing, entry.records);
        }
        if (definition.InsertAry.empty()) {
            continue;
        }
        const std::span<const NameEntry* const> nested = m_index->nested(i);
        for (const std::size_t r : entry.placements) {
            const TInsertBlk& reference = drawing.ModelInsertAry[r];
            Placement placement(colors, reference, definition);
            for (const TInsertBlk& inner : definition.InsertAry) {
                TInsertBlk n = inner;
                placement.adopt(n);
                n.rotate = inner.rotate + reference.rotate;
                n.scale = ScalePoint(inner.scale, reference.scale);
                n.base = placement.map(inner.base);
                drawing.BlkInsertAry.push_back(std::move(n));
            }
            nestedEntries.insert(nestedEntries.end(), nested.begin(), nested.end());
        }
        if (definition.name.startsWith(u'*')) {
            // Anonymous definitions (dimension pictures among them) are drawn where they stand, so
            // their references are taken at block coordinates too, with the definition's layer.
            OwnerLayerColor layerColor(colors, definition.layer);
            for (const TInsertBlk& inner : definition.InsertAry) {
                TInsertBlk n = inner;
                if (takesOwnersLayer(n.layer, n.color)) {
                    n.ltype = definition.ltype;
                    n.layer = definition.layer;
                    n.color = layerColor.get();
                }
                drawing.BlkInsertAry.push_back(std::move(n));
            }
            nestedEntries.insert(nestedEntries.end(), nested.begin(), nested.end());
        }
    }
    expandNested(drawing, nestedEntries);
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
    std::vector<const NameEntry*> entries;
    entries.reserve(drawing.BlkInsertAry.size());
    for (const TInsertBlk& nested : drawing.BlkInsertAry) {
        entries.push_back(index.nestedExpansion(nested));
    }
    expandNested(drawing, entries);
}

} // namespace zelkova
