// The texts the insertion commands type into the CAD program, and the rules that choose them.
#include <QDir>

#include <gtest/gtest.h>

#include "library/cad_inserter.h"
#include "tests/support/qt_print.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;

// A path with the platform's separator from one written with "/".
QString native(const QString& path)
{
    // QDir::toNativeSeparators turns each "/" into "\" on Windows and leaves the path as it is
    // elsewhere, so the expected paths match what lispLoadPath builds on the running platform.
    return QDir::toNativeSeparators(path);
}

// The insert command is four lines joined by carriage returns, with the path between double
// quotes. Backslashes, spaces and non-ASCII characters pass through unchanged, and a Unix path
// gets the same frame.
TEST(InsertCommandText, QuotesThePathWithItsBackslashesSingle)
{
    EXPECT_EQ(insertCommandText(u"C:\\lib\\部品\\a b.dwg"_s),
        u"ATTREQ 0\r-INSERT\r\"C:\\lib\\部品\\a b.dwg\"\rS 1 R 0"_s);
    EXPECT_EQ(
        insertCommandText(u"/home/u/lib/a.dwg"_s), u"ATTREQ 0\r-INSERT\r\"/home/u/lib/a.dwg\"\rS 1 R 0"_s);
}

// Regression: a double quote or a control character in a file name (legal on Linux) ended the
// quoted path early and had the rest typed as commands; such a name is refused.
TEST(InsertCommandText, RefusesNamesThatCouldEndTheQuotedPath)
{
    // Each name holds a double quote, a carriage return, a line feed, an escape or a Ctrl+C
    // character; the last is a lone quote with no folder at all.
    for (const QString& file : {u"/lib/a\" _QUIT Y \".dwg"_s, u"/lib/a\rLINE.dwg"_s, u"/lib/a\nb.dwg"_s,
             u"/lib/a\x1B.dwg"_s, u"/lib/a\x03.dwg"_s, u"\""_s}) {
        SCOPED_TRACE(file.toStdString());
        // The whole text is refused, rather than typed with the character removed or replaced.
        EXPECT_EQ(insertCommandText(file), std::nullopt);
    }
}

// One row of the table below: the arguments of lispCallText, the text it must give, and a name for
// the trace.
struct LispCallCase {
    const char* name;
    QString function;
    QString file;
    bool first;
    bool second;
    QString expected;
};

TEST(LispCallText, DoublesBackslashesAndSpellsTheFlags)
{
    // Each real backslash is doubled inside the LISP string, so the two leading backslashes of the
    // network path become four. The two flags become T or nil in argument order. Control
    // characters become three-digit octal escapes of their codes: carriage return 13 as \015,
    // escape 27 as \033 and code 3 as \003. An empty function and an empty file are not refused.
    const LispCallCase cases[] = {
        {"T_T", u"pqa_dxfIn_cut"_s, u"C:\\lib\\a.dwg"_s, true, true,
            u"(pqa_dxfIn_cut \"C:\\\\lib\\\\a.dwg\" T T)"_s},
        {"T_nil", u"f"_s, u"C:\\a.dwg"_s, true, false, u"(f \"C:\\\\a.dwg\" T nil)"_s},
        {"nil_T", u"f"_s, u"/lib/a.dwg"_s, false, true, u"(f \"/lib/a.dwg\" nil T)"_s},
        {"nil_nil", u"f"_s, u"\\\\server\\share\\a.dwg"_s, false, false,
            u"(f \"\\\\\\\\server\\\\share\\\\a.dwg\" nil nil)"_s},
        // Regression: a double quote in the name ended the LISP string, and what followed ran as
        // code of its own; it is escaped now.
        {"quote", u"f"_s, u"/lib/x\" (command \"_QUIT\") \"y.dwg"_s, true, true,
            u"(f \"/lib/x\\\" (command \\\"_QUIT\\\") \\\"y.dwg\" T T)"_s},
        // Control characters, which the CAD program would take as keys, become octal escapes.
        {"control", u"f"_s, u"/lib/a\rb\x1B\x03.dwg"_s, true, true,
            u"(f \"/lib/a\\015b\\033\\003.dwg\" T T)"_s},
        {"empty", u""_s, u""_s, true, true, u"( \"\" T T)"_s},
    };
    for (const LispCallCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lispCallText(c.function, c.file, c.first, c.second), c.expected);
    }
}

TEST(LispLoadText, DoublesBackslashesAndEscapesQuotes)
{
    EXPECT_EQ(lispLoadText(u"C:\\tools\\PRUNEZQ508.lsp"_s), u"(load \"C:\\\\tools\\\\PRUNEZQ508.lsp\")"_s);
    // A double quote in the path gets a backslash before it, as in the call text.
    EXPECT_EQ(lispLoadText(u"/opt/lisp/a\"b.lsp"_s), u"(load \"/opt/lisp/a\\\"b.lsp\")"_s);
}

TEST(TargetFromCaption, TestsAutoThenBricsThenIj)
{
    // The caption is searched for Auto, then Brics, then IJ, so a caption holding several takes
    // the first of that order. The search is case-sensitive, so lower-case autocad gives None, and
    // a caption with none of them, or an empty one, gives None.
    const std::pair<QString, CadTarget> cases[] = {
        {u"ターゲット = AutoCAD"_s, CadTarget::Acad},
        {u"ターゲット = BricsCAD"_s, CadTarget::Brics},
        {u"ターゲット = IJCAD"_s, CadTarget::Ijcad},
        {u"IJ Brics Auto"_s, CadTarget::Acad},
        {u"IJ Brics"_s, CadTarget::Brics},
        {u"ターゲット = autocad"_s, CadTarget::None},
        {u"ターゲットCAD"_s, CadTarget::None},
        {u""_s, CadTarget::None},
    };
    for (const auto& [caption, target] : cases) {
        SCOPED_TRACE(caption.toStdString());
        EXPECT_EQ(targetFromCaption(caption), target);
    }
    // targetCaption puts the prefix the captions above share in front of a bare name.
    EXPECT_EQ(targetCaption(u"IJCAD"_s), u"ターゲット = IJCAD"_s);
}

TEST(CancelCharacter, IsCtrlCForAutoCadAndEscapeOtherwise)
{
    // The cancel character is typed before each command: code 3, Ctrl+C, for CadTarget::Acad, and
    // escape, code 27, for the other two.
    EXPECT_EQ(cancelCharacter(CadTarget::Acad), u'\x03');
    EXPECT_EQ(cancelCharacter(CadTarget::Brics), u'\x1B');
    EXPECT_EQ(cancelCharacter(CadTarget::Ijcad), u'\x1B');
    // targetNotFoundMessage puts the target's name into the sentence shown when no window of that
    // program is found.
    EXPECT_EQ(targetNotFoundMessage(CadTarget::Acad), u"有効な AutoCAD が見つかりません．"_s);
    EXPECT_EQ(targetNotFoundMessage(CadTarget::Brics), u"有効な BricsCAD が見つかりません．"_s);
    EXPECT_EQ(targetNotFoundMessage(CadTarget::Ijcad), u"有効な IJCAD が見つかりません．"_s);
}

TEST(InsertionKindOfMenuItem, ReadsTheFourthCharacter)
{
    // Only the fourth character counts: 1 and 2 both give Command, 3 gives Function1 and 4 gives
    // Function2. Any other character there, or a name too short to have one, gives nullopt.
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD2"_s), InsertionKind::Command);
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD1"_s), InsertionKind::Command);
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD3"_s), InsertionKind::Function1);
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD4"_s), InsertionKind::Function2);
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD5"_s), std::nullopt);
    EXPECT_EQ(insertionKindOfMenuItem(u"CAD"_s), std::nullopt);
    EXPECT_EQ(insertionKindOfMenuItem(u"LISP1"_s), std::nullopt);
}

TEST(InsertionText, FollowsTheKindAndTheSettings)
{
    const QString file = u"C:\\lib\\a.dwg"_s;
    const QString command = u"ATTREQ 0\r-INSERT\r\"C:\\lib\\a.dwg\"\rS 1 R 0"_s;
    const InsertionSettings defaults;
    InsertionSettings commandSettings;
    commandSettings.useLspFlag = false;
    InsertionSettings function1;
    function1.useFunc1Flag = true;
    function1.expFlag = false;
    function1.purgeFlag = true;
    InsertionSettings allOff;
    allOff.cutFlag = allOff.repeatFlag = allOff.expFlag = allOff.purgeFlag = false;

    // The defaults: LISP on, function 2, cut and repeat on.
    EXPECT_EQ(insertionText(InsertionKind::FromSettings, defaults, file),
        u"(pqa_dxfIn_cut \"C:\\\\lib\\\\a.dwg\" T T)"_s);
    // With useLspFlag off, the settings give the insert command whatever their function flags
    // hold.
    EXPECT_EQ(insertionText(InsertionKind::FromSettings, commandSettings, file), command);
    // useFunc1Flag picks funcName1, whose flags follow expFlag and purgeFlag, so exp off and purge
    // on give nil T.
    EXPECT_EQ(insertionText(InsertionKind::FromSettings, function1, file),
        u"(pqa_dxfIn_exp \"C:\\\\lib\\\\a.dwg\" nil T)"_s);
    // useFunc1Flag stays off, so funcName2 is called; its flags follow cutFlag and repeatFlag,
    // both off here, giving nil nil.
    EXPECT_EQ(insertionText(InsertionKind::FromSettings, allOff, file),
        u"(pqa_dxfIn_cut \"C:\\\\lib\\\\a.dwg\" nil nil)"_s);
    // The menu commands ignore the settings' choice and flags.
    EXPECT_EQ(insertionText(InsertionKind::Command, defaults, file), command);
    // Even with every flag in the settings off, the menu functions pass T for both flags.
    EXPECT_EQ(insertionText(InsertionKind::Function1, allOff, file),
        u"(pqa_dxfIn_exp \"C:\\\\lib\\\\a.dwg\" T T)"_s);
    EXPECT_EQ(insertionText(InsertionKind::Function2, allOff, file),
        u"(pqa_dxfIn_cut \"C:\\\\lib\\\\a.dwg\" T T)"_s);
    // The path check applies here too: a name with a double quote yields nullopt instead of a
    // command.
    EXPECT_EQ(insertionText(InsertionKind::Command, defaults, u"/a\".dwg"_s), std::nullopt);
}

TEST(LispLoadPath, LooksBesideTheProgramUnlessAFolderIsGiven)
{
    // A bare file name is joined to the program folder with one separator, whether or not the
    // folder ends in one. A name that already carries a folder is returned as it stands.
    EXPECT_EQ(lispLoadPath(u"PRUNEZQ508.lsp"_s, native(u"/opt/zelkova"_s)),
        native(u"/opt/zelkova/PRUNEZQ508.lsp"_s));
    EXPECT_EQ(lispLoadPath(u"PRUNEZQ508.lsp"_s, native(u"/opt/zelkova/"_s)),
        native(u"/opt/zelkova/PRUNEZQ508.lsp"_s));
    EXPECT_EQ(lispLoadPath(native(u"/lisp/my.lsp"_s), native(u"/opt/zelkova"_s)), native(u"/lisp/my.lsp"_s));
    // The caption after a settings change is the load prefix and a space, followed by the full
    // path as given.
    EXPECT_EQ(
        lispLoadCaptionAfterSettings(native(u"/lisp/my.lsp"_s)), u"ロード "_s + native(u"/lisp/my.lsp"_s));
}

} // namespace
} // namespace zelkova
