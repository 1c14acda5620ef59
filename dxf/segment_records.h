#pragma once

#include <vector>

#include <QString>

#include "dxf/drawing_model.h"

namespace zelkova {

// Asks for the storage of the record that an append a few records from now will write. The
// passes append millions of records to tables grown beforehand, into memory that is not in the
// cache; each record's strings then take reference count updates, which wait until the stores
// before them are done. With the lines on their way early those stores complete sooner.
template <typename Record> void prefetchForAppend(const std::vector<Record>& table)
{
    constexpr std::size_t Ahead = 4;
    if (table.size() + Ahead < table.capacity()) {
        const char* next = reinterpret_cast<const char*>(table.data() + table.size() + Ahead);
        for (std::size_t offset = 0; offset < sizeof(Record); offset += 64) {
            __builtin_prefetch(next + offset, 1);
        }
    }
}

// field = value, for the string fields of the records that the passes fill by the million. Qt's
// assignment is a library call; a copy and a swap are inline, and a new record's field is empty,
// so nothing is released.
inline void assignString(QString& field, const QString& value)
{
    QString copy(value);
    field.swap(copy);
}

// Appends a new segment record as the preparation passes make it: end points, layer, linetype
// and colour set, every other field at the zero value of a new table entry (visible, drawn,
// extrusion (0, 0, 0)). The record is built in place; the pass then copies what else its source
// gives into the returned record.
inline TAcadLineBlk& appendSegment(std::vector<TAcadLineBlk>& table, const TAcadPoint& st,
    const TAcadPoint& ed, const QString& layer, const QString& ltype, SmallInt color)
{
    prefetchForAppend(table);
    TAcadLineBlk& segment = table.emplace_back();
    segment.st = st;
    segment.ed = ed;
    assignString(segment.layer, layer);
    assignString(segment.ltype, ltype);
    segment.color = color;
    return segment;
}

} // namespace zelkova
