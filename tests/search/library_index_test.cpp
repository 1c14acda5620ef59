#include <filesystem>
#include <memory>

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "library/search/library_index.h"
#include "library/search/library_refresh.h"
#include "library/search/search_folding.h"
#include "platform/text/file_names.h"

namespace {

using namespace Qt::Literals::StringLiterals;
using namespace zelkova;
namespace fs = std::filesystem;

class LibraryIndexTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_top = m_dir.filePath(u"library"_s);
        QDir().mkpath(m_top);
    }

    QString indexPath() const { return m_dir.filePath(u"index.sqlite"_s); }

    // Writes a file below the library folder, making its folders.
    void write(const QString& relative, const QByteArray& bytes) const
    {
        const QString path = m_top + u'/' + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    LibraryIndex& index()
    {
        if (!m_index) {
            m_index = std::make_unique<LibraryIndex>(indexPath());
        }
        return *m_index;
    }

    void reopen() { m_index.reset(); }

    // A small library: drawings at the top, in a sub-folder and two levels down, with a
    // description file in UTF-8 with its mark and one in the legacy code page.
    void fillLibrary() const
    {
        write(u"TOP-01.dwg"_s, "x");
        write(u"valves/GATE-01.dwg"_s, "xx");
        write(u"valves/GATE-02.DWG"_s, "xx");
        write(u"valves/notes.txt"_s, "not a drawing");
        write(u"valves/ZelkovaHint.txt"_s,
            "\xEF\xBB\xBF"
            "GATE-01,Gate valve 50A\r\nGATE-02,\"Gate valve 80A\"\r\n");
        write(u"pumps/small/PUMP-01.dwg"_s, "xxx");
        write(u"pumps/small/ZelkovaHint.txt"_s, "PUMP-01,\"Pump \x83\x6f\x83\x8b\x83\x75 small\"\r\n");
        write(u"empty/readme.txt"_s, "no drawings here");
    }

    RefreshProgress refresh(const QStringList& tops = {})
    {
        RefreshOptions options;
        options.probe = m_probe;
        return refreshLibraryIndex(index(), tops.isEmpty() ? QStringList {m_top} : tops, options);
    }

    // The found drawings as "sub-folder|name|description", best first.
    QStringList found(const QString& query)
    {
        QStringList rows;
        for (const SearchHit& hit : index().search(searchWordsOf(query))) {
            rows.append(QDir::fromNativeSeparators(hit.subFolder) + u'|' + hit.name + u'|' + hit.description);
        }
        return rows;
    }

    QTemporaryDir m_dir;
    QString m_top;
    std::function<TopFolderState(const QString&, std::chrono::milliseconds)> m_probe = probeTopFolder;
    std::unique_ptr<LibraryIndex> m_index;
};

TEST_F(LibraryIndexTest, FindsByNameFolderAndDescription)
{
    fillLibrary();
    const RefreshProgress progress = refresh();
    EXPECT_TRUE(progress.finished);
    EXPECT_EQ(progress.filesIndexed, 4);
    EXPECT_EQ(index().drawingCount(), 4);

    EXPECT_EQ(found(u"gate-01"_s), QStringList {u"valves|GATE-01.dwg|Gate"_s});
    // The folder: its own name, the path below the top, and the top folder's name.
    EXPECT_EQ(found(u"small"_s).size(), 1);
    EXPECT_EQ(found(u"pumps/small"_s).size(), 1);
    EXPECT_EQ(found(u"pumps\\small"_s).size(), 1);
    EXPECT_EQ(found(u"library"_s).size(), 4);
    // Unquoted descriptions end at the first space, as the main window shows them.
    EXPECT_TRUE(found(u"50A"_s).isEmpty());
    EXPECT_EQ(found(u"80a"_s), QStringList {u"valves|GATE-02.DWG|Gate valve 80A"_s});
    // Every word must match, each in any of the three.
    EXPECT_EQ(found(u"gate valves 80A"_s).size(), 1);
    EXPECT_TRUE(found(u"gate pumps"_s).isEmpty());
    // The legacy code page description, found by hiragana and half-width katakana.
    EXPECT_EQ(found(u"ばるぶ"_s), QStringList {u"pumps/small|PUMP-01.dwg|Pump バルブ small"_s});
    EXPECT_EQ(found(u"ﾊﾞﾙﾌﾞ SMALL"_s).size(), 1);
    EXPECT_TRUE(found(u""_s).isEmpty());
    EXPECT_TRUE(found(u"notes"_s).isEmpty());
}

TEST_F(LibraryIndexTest, BestMatchesFirst)
{
    write(u"a/XVALVE.dwg"_s, "x");
    write(u"a/VALVE-Z.dwg"_s, "x");
    write(u"a/VALVE-A.dwg"_s, "x");
    write(u"valve/PLAIN.dwg"_s, "x");
    refresh();
    EXPECT_EQ(found(u"valve"_s),
        (QStringList {u"a|VALVE-A.dwg|"_s, u"a|VALVE-Z.dwg|"_s, u"a|XVALVE.dwg|"_s, u"valve|PLAIN.dwg|"_s}));
}

// Fewer results than matches: the best ones, in order, whatever order they were indexed in.
TEST_F(LibraryIndexTest, LimitKeepsTheBest)
{
    write(u"z/valve/PLAIN.dwg"_s, "x");
    write(u"y/XVALVE-2.dwg"_s, "x");
    write(u"x/VALVE-C.dwg"_s, "x");
    write(u"b/valve-b.dwg"_s, "x");
    write(u"a/VALVE-B.dwg"_s, "x");
    write(u"a/XVALVE-1.dwg"_s, "x");
    refresh();
    struct Case {
        int limit;
        QStringList rows;
    };
    const Case cases[] = {
        {2, {u"a|VALVE-B.dwg|"_s, u"b|valve-b.dwg|"_s}},
        {3, {u"a|VALVE-B.dwg|"_s, u"b|valve-b.dwg|"_s, u"x|VALVE-C.dwg|"_s}},
        {5,
            {u"a|VALVE-B.dwg|"_s, u"b|valve-b.dwg|"_s, u"x|VALVE-C.dwg|"_s, u"a|XVALVE-1.dwg|"_s,
                u"y|XVALVE-2.dwg|"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        QStringList rows;
        for (const SearchHit& hit : index().search(searchWordsOf(u"valve"_s), c.limit)) {
            rows.append(QDir::fromNativeSeparators(hit.subFolder) + u'|' + hit.name + u'|' + hit.description);
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(LibraryIndexTest, UserTextIsOnlyData)
{
    write(u"a/100%_done.dwg"_s, "x");
    write(u"a/100x_done.dwg"_s, "x");
    write(u"a/it's.dwg"_s, "x");
    refresh();
    // LIKE patterns and quotes mean nothing: the words are looked for as they are.
    EXPECT_EQ(found(u"100%"_s), QStringList {u"a|100%_done.dwg|"_s});
    EXPECT_EQ(found(u"%_"_s).size(), 1);
    EXPECT_EQ(found(u"it's"_s).size(), 1);
    EXPECT_TRUE(found(u"'); DROP TABLE drawings; --"_s).isEmpty());
    EXPECT_EQ(index().drawingCount(), 3);
}

TEST_F(LibraryIndexTest, RefreshFollowsTheDisk)
{
    fillLibrary();
    refresh();
    reopen();

    // Nothing changed: nothing is written.
    RefreshProgress progress = refresh();
    EXPECT_EQ(progress.filesIndexed, 4);
    EXPECT_EQ(progress.filesWritten, 0);
    EXPECT_EQ(progress.filesRemoved, 0);

    write(u"valves/GATE-03.dwg"_s, "x"); // added
    write(u"TOP-01.dwg"_s, "changed"); // changed
    QFile::remove(m_top + u"/valves/GATE-01.dwg"_s); // removed
    QDir(m_top + u"/pumps"_s).removeRecursively(); // vanished folder
    progress = refresh();
    EXPECT_EQ(progress.filesWritten, 2);
    EXPECT_EQ(progress.filesRemoved, 2);
    EXPECT_EQ(index().drawingCount(), 3);
    EXPECT_TRUE(found(u"gate-01"_s).isEmpty());
    EXPECT_EQ(found(u"gate-03"_s).size(), 1);
    EXPECT_TRUE(found(u"pump"_s).isEmpty());

    // A description file that changes rewrites its folder's descriptions.
    write(u"valves/ZelkovaHint.txt"_s, "GATE-03,\"New gate\"\r\n");
    progress = refresh();
    EXPECT_EQ(progress.filesWritten, 2);
    EXPECT_EQ(found(u"new gate"_s), QStringList {u"valves|GATE-03.dwg|New gate"_s});
    EXPECT_EQ(found(u"80a"_s), QStringList {});

    // A time that changes with the size kept is a change.
    const fs::path top = fs::path(QFile::encodeName(m_top).toStdString());
    fs::last_write_time(top / "TOP-01.dwg", fs::last_write_time(top / "TOP-01.dwg") - std::chrono::hours(1));
    progress = refresh();
    EXPECT_EQ(progress.filesWritten, 1);
}

TEST_F(LibraryIndexTest, TopFolderGoneUnreachableOrUnregistered)
{
    fillLibrary();
    const QString other = m_dir.filePath(u"other"_s);
    QDir().mkpath(other);
    QFile(other + u"/OTHER.dwg"_s).open(QIODevice::WriteOnly);
    refresh({m_top, other});
    ASSERT_EQ(index().drawingCount(), 5);

    // A share that is down keeps its drawings, marked.
    m_probe = [&](const QString& top, std::chrono::milliseconds timeout) {
        return top == m_top ? TopFolderState::Unreachable : probeTopFolder(top, timeout);
    };
    RefreshProgress progress = refresh({m_top, other});
    EXPECT_EQ(progress.unreachableFolders, 1);
    ASSERT_EQ(found(u"gate-01"_s).size(), 1);
    EXPECT_TRUE(index().search(searchWordsOf(u"gate-01"_s)).front().unreachable);
    EXPECT_FALSE(index().search(searchWordsOf(u"other"_s)).front().unreachable);

    // Back again: the mark goes.
    m_probe = probeTopFolder;
    refresh({m_top, other});
    EXPECT_FALSE(index().search(searchWordsOf(u"gate-01"_s)).front().unreachable);

    // A top folder taken off the list drops its drawings; one that is gone from the disk too.
    refresh({m_top});
    EXPECT_EQ(index().drawingCount(), 4);
    QDir(m_top).removeRecursively();
    progress = refresh({m_top});
    EXPECT_EQ(index().drawingCount(), 0);
    EXPECT_EQ(progress.filesRemoved, 4);
}

TEST_F(LibraryIndexTest, RealProbeTellsVanishedFromThere)
{
    EXPECT_EQ(probeTopFolder(m_top, std::chrono::seconds(5)), TopFolderState::Reachable);
    EXPECT_EQ(probeTopFolder(m_top + u"/missing"_s, std::chrono::seconds(5)), TopFolderState::Vanished);
    write(u"file.dwg"_s, "x");
    EXPECT_EQ(probeTopFolder(m_top + u"/file.dwg"_s, std::chrono::seconds(5)), TopFolderState::Vanished);
}

TEST_F(LibraryIndexTest, NameThatIsNotUtf8)
{
    // "バ.dwg" in Shift-JIS: bytes that are no valid UTF-8.
    const QString name = fileNameFromNative("\x83\x6f.dwg");
    write(name, "x");
    refresh();
    const auto hits = index().search(searchWordsOf(u".dwg"_s));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(fileKindOf(hits.front().filePath()), FileKind::Regular);
}

// A file at the index's place that is not an intact index of ours is made anew.
struct DamageCase {
    const char* name;
    std::function<void(const QString& path)> damage;
};

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void overwrite(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

const DamageCase DamageCases[] = {
    {"garbage",
        [](const QString& path) {
            overwrite(path, QByteArray(5000, 'z'));
        }},
    {"empty_file",
        [](const QString& path) {
            overwrite(path, QByteArray());
        }},
    {"cut_in_half",
        [](const QString& path) {
            overwrite(path, bytesOf(path).left(bytesOf(path).size() / 2));
        }},
    {"page_scribbled",
        [](const QString& path) {
            QByteArray bytes = bytesOf(path);
            for (qsizetype i = 4096 + 100; i < bytes.size(); i += 7) {
                bytes[i] = char(0xA5);
            }
            overwrite(path, bytes);
        }},
    {"foreign_database",
        [](const QString& path) {
            QFile::remove(path);
            {
                auto db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"foreign"_s);
                db.setDatabaseName(path);
                db.open();
                QSqlQuery(db).exec(u"CREATE TABLE drawings (x)"_s);
                db.close();
            }
            QSqlDatabase::removeDatabase(u"foreign"_s);
        }},
};

class DamagedIndex : public LibraryIndexTest, public ::testing::WithParamInterface<DamageCase> { };

TEST_P(DamagedIndex, IsMadeAnew)
{
    write(u"a/GATE.dwg"_s, "x");
    for (int k = 0; k < 200; ++k) {
        write(u"b/PART-"_s + QString::number(k) + u".dwg"_s, "x");
    }
    refresh();
    reopen();
    GetParam().damage(indexPath());

    // Read-only access (the window) refuses it and leaves it alone.
    const QByteArray damaged = bytesOf(indexPath());
    EXPECT_FALSE(LibraryIndex(indexPath(), LibraryIndex::Access::ReadOnly).isOpen());
    EXPECT_EQ(bytesOf(indexPath()), damaged);

    ASSERT_TRUE(index().isOpen());
    EXPECT_TRUE(index().wasRebuilt());
    EXPECT_EQ(index().drawingCount(), 0);
    refresh();
    EXPECT_EQ(found(u"gate"_s), QStringList {u"a|GATE.dwg|"_s});
    EXPECT_EQ(index().drawingCount(), 201);
    reopen();
    EXPECT_FALSE(index().wasRebuilt());
}

INSTANTIATE_TEST_SUITE_P(Index, DamagedIndex, ::testing::ValuesIn(DamageCases),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return std::string(row.param.name); });

} // namespace
