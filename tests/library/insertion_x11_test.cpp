// The insertion commands typed into fake CAD programs (tests/stand_ins/fake_cad_x11) through the X11 back
// end of this desktop, on a virtual X display of its own with a window manager (with_xvfb.sh).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "cadlink/x11/x11_window_system.h"
#include "library/cad_inserter.h"
#include "tests/cadlink/fake_cad_process.h"
#include "tests/library/shown_messages.h"

namespace zelkova {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::charLines;
using test::operator+;

class InsertionX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Never on the user's own desktop: the test types into the windows it finds.
        if (qEnvironmentVariableIsEmpty("ZELKOVA_PRIVATE_DISPLAY") || !m_windows.isConnected()) {
            GTEST_SKIP() << "NOTICE: no private X display; run this test through with_xvfb.sh";
        }
        ASSERT_TRUE(m_folder.isValid());
        m_drawing = m_folder.filePath(u"部品/ボルト M8.dwg"_s);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(m_drawing).absolutePath()));
        QFile file(m_drawing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    // The test's own view of the desktop, to find the fakes' windows.
    X11WindowSystem m_windows;
    QTemporaryDir m_folder;
    QString m_drawing;
    test::ShownMessages shown;
};

TEST_F(InsertionX11, DefaultInsertionTypesEscapeThenTheLispCall)
{
    test::FakeCad brics(
        QStringLiteral(FAKE_CAD_X11), m_windows, u"BricscadMainWindow"_s, u"BricsCAD V24 - [Drawing1.dwg]"_s);
    CadInserter inserter; // this desktop's window system, as the program uses it
    EXPECT_EQ(shown(inserter.insertDrawing(
                  u"ターゲット = BricsCAD"_s, InsertionKind::FromSettings, InsertionSettings(), m_drawing)),
        CadInserter::Outcome::Delivered);
    const QString call = u"(pqa_dxfIn_cut \""_s + m_drawing + u"\" T T)\r"_s;
    const auto expected = charLines("main", u"\x1b") + charLines("main", call.toStdU16String());
    EXPECT_EQ(brics.waitForReceived(expected.size()), expected);
    EXPECT_TRUE(shown.texts.empty());
}

TEST_F(InsertionX11, AutoCadGetsCtrlCThenTheInsertCommand)
{
    test::FakeCad acad(
        QStringLiteral(FAKE_CAD_X11), m_windows, u"AfxMDIFrame140u"_s, u"AutoCAD 2024 - [a.dwg]"_s);
    CadInserter inserter;
    EXPECT_EQ(shown(inserter.insertDrawing(
                  u"ターゲット = AutoCAD"_s, InsertionKind::Command, InsertionSettings(), m_drawing)),
        CadInserter::Outcome::Delivered);
    const QString command = u"ATTREQ 0\r-INSERT\r\""_s + m_drawing + u"\"\rS 1 R 0\r"_s;
    const auto expected = charLines("main", u"\x03") + charLines("main", command.toStdU16String());
    EXPECT_EQ(acad.waitForReceived(expected.size()), expected);
}

TEST_F(InsertionX11, MissingProgramIsNamed)
{
    CadInserter inserter;
    EXPECT_EQ(shown(inserter.insertDrawing(
                  u"ターゲット = IJCAD"_s, InsertionKind::FromSettings, InsertionSettings(), m_drawing)),
        CadInserter::Outcome::ProgramMissing);
    ASSERT_EQ(shown.texts.size(), 1U);
    EXPECT_EQ(shown.texts[0], u"有効な IJCAD が見つかりません．"_s);
}

} // namespace
} // namespace zelkova
