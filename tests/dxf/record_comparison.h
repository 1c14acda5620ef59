#pragma once

#include <vector>

#include <gtest/gtest.h>

#include "tests/dxf/record_equality.h"

// The record equality of record_equality.h as test expectations that name the first record that
// differs.
namespace zelkova::test {

// Expects the tables to hold the same records, and names the first that differs.
template <typename Record>
void expectSameTable(const std::vector<Record>& a, const std::vector<Record>& b, const char* table = "")
{
    ASSERT_EQ(a.size(), b.size()) << table;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ASSERT_TRUE(same(a[i], b[i])) << table << " record " << i;
    }
}

// Expects every table and the extents of the two drawings to be the same.
inline void expectSameDrawing(const TDrawing& a, const TDrawing& b)
{
    forEachTablePair(
        a, b, [](const char* name, const auto& x, const auto& y) { expectSameTable(x, y, name); });
    EXPECT_TRUE(sameExtents(a, b));
}

} // namespace zelkova::test
