/*
 * Runs the command-line search against a temporary home that holds a top-folder list and three
 * drawings, and checks the printed paths and exit code for each query. It then checks that the
 * runs left the index file in that home, and that a later run refreshes the index before
 * searching, so added and removed drawings show up. ZELKOVA_HOME points the runs at the temporary
 * home and is unset at the end.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "library/search/library_index.h"
#include "platform/text/text_file.h"
#include "tests/cli/cli_run.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using zelkova::test::runCli;

// QFile does not create missing folders, so the parent path is made first; one byte is enough for
// a drawing to exist. ASSERT_TRUE here returns from touch only, not from the test.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
}

TEST(CliSearch, PrintsMatchingPathsFromTheRefreshedIndex)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath(u"home"_s);
    // Registered in the system's own form, as the main window registers it; the paths printed
    // are in that form too.
    const QString top = QDir::toNativeSeparators(dir.filePath(u"library"_s));
    // The expected output line for a drawing, e.g. "/valves/GATE-01.dwg" gives top +
    // "\valves\GATE-01.dwg\n" where the native separator is a backslash.
    const auto printed = [&top](const QString& below) -> QString {
        return top + QDir::toNativeSeparators(below) + u'\n';
    };
    QDir().mkpath(home);
    ASSERT_TRUE(zelkova::writeTextFile(home + u"/ZelkovaTopDirs.txt"_s, {top}, {}));
    touch(top + u"/valves/GATE-01.dwg"_s);
    touch(top + u"/valves/CHECK-01.dwg"_s);
    touch(top + u"/pumps/PUMP-01.dwg"_s);
    // Set before the first runCli so that every run reads the list and keeps its index in the
    // temporary home.
    qputenv("ZELKOVA_HOME", QFile::encodeName(home));

    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        QString out;
    };
    // Exit codes are 0 when something is printed, 1 when nothing matches and 2 when the query has
    // no words; the two valves come out CHECK before GATE.
    const Case cases[] = {
        {"two_in_a_folder", {u"search"_s, u"VALVES"_s}, 0,
            printed(u"/valves/CHECK-01.dwg"_s) + printed(u"/valves/GATE-01.dwg"_s)},
        {"words_in_separate_arguments", {u"search"_s, u"valves"_s, u"ｇａｔｅ"_s}, 0,
            printed(u"/valves/GATE-01.dwg"_s)},
        {"words_in_one_argument", {u"search"_s, u"valves gate"_s}, 0, printed(u"/valves/GATE-01.dwg"_s)},
        {"nothing_found", {u"search"_s, u"flange"_s}, 1, QString()},
        {"no_words", {u"search"_s, u"  "_s}, 2, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = runCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        EXPECT_EQ(run.out, c.out);
    }
    EXPECT_TRUE(QFile::exists(home + u'/' + QString::fromUtf16(zelkova::IndexFileName)));

    // The next run refreshes first.
    touch(top + u"/valves/GATE-02.dwg"_s);
    // With GATE-01 gone and GATE-02 added, only a refreshed index gives GATE-02 as the single
    // "gate" line.
    QFile::remove(top + u"/valves/GATE-01.dwg"_s);
    EXPECT_EQ(runCli({u"search"_s, u"gate"_s}).out, printed(u"/valves/GATE-02.dwg"_s));
    qunsetenv("ZELKOVA_HOME");
}

} // namespace
