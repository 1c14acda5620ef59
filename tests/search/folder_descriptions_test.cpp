#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "library/library_rules.h"
#include "library/search/folder_descriptions.h"

namespace {

using namespace Qt::Literals::StringLiterals;

struct DescriptionCase {
    const char* name;
    QString fileName;
    QString description; ///< empty: none, or an empty second field
};

// One description file for every row.
const QStringList HintLines = {
    u"VALVE-01,Gate valve 50A"_s,
    u"VALVE-02,\"Gate valve 50A\""_s,
    u"pump-01,\"Pump, \"\"small\"\"\""_s,
    u"VALVE-03"_s,
    u"VALVE-04,"_s,
    u"//OLD-01,Gone"_s,
    u"VALVE-05,first"_s,
    u"valve-05,second"_s,
    u""_s,
    u"   "_s,
    u"\"SPACE NAME\",quoted key"_s,
    u"ﾊﾞﾙﾌﾞ,半角"_s,
};

const DescriptionCase DescriptionCases[] = {
    {"unquoted_stops_at_space", u"VALVE-01.dwg"_s, u"Gate"_s},
    {"quoted_whole", u"valve-02.DWG"_s, u"Gate valve 50A"_s},
    {"lower_case_key_quoted_with_doubled_quotes", u"PUMP-01.dwg"_s, u"Pump, \"small\""_s},
    {"one_field_line", u"VALVE-03.dwg"_s, QString()},
    {"skeleton_entry", u"VALVE-04.dwg"_s, QString()},
    {"comment_line", u"OLD-01.dwg"_s, QString()},
    {"first_line_wins", u"Valve-05.dwg"_s, u"first"_s},
    {"quoted_key_with_space", u"SPACE NAME.dwg"_s, u"quoted"_s},
    {"non_ascii_key_exact", u"ﾊﾞﾙﾌﾞ.dwg"_s, u"半角"_s},
    {"no_line", u"OTHER.dwg"_s, QString()},
};

class DescriptionTable : public ::testing::TestWithParam<DescriptionCase> { };

// The index reads each description file once for all its drawings; it must find what the main
// window finds for one drawing at a time.
TEST_P(DescriptionTable, SameAsTheMainWindowFinds)
{
    const DescriptionCase& c = GetParam();
    const QString indexed = zelkova::descriptionOfFile(zelkova::descriptionsByKey(HintLines), c.fileName);
    EXPECT_EQ(indexed, c.description);
    const auto shown = zelkova::findDescription(HintLines, zelkova::descriptionKeyOf(c.fileName));
    EXPECT_EQ(shown.value_or(QString()), indexed);
}

INSTANTIATE_TEST_SUITE_P(Descriptions, DescriptionTable, ::testing::ValuesIn(DescriptionCases),
    [](const ::testing::TestParamInfo<DescriptionCase>& row) { return std::string(row.param.name); });

} // namespace
