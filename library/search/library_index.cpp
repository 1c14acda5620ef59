#include "library/search/library_index.h"

#include <atomic>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "library/library_rules.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// "ZlkS": tells our index from any other SQLite file.
constexpr qint64 ApplicationId = 0x5A6C6B53;
// Raised whenever the tables change; a file of another version is made anew.
constexpr qint64 SchemaVersion = 3;

const char* const SchemaStatements[] = {
    "CREATE TABLE folders ("
    " id INTEGER PRIMARY KEY,"
    " top TEXT NOT NULL,"
    " path TEXT NOT NULL,"
    " hint_size INTEGER NOT NULL,"
    " hint_time INTEGER NOT NULL,"
    " signature INTEGER NOT NULL,"
    " unreachable INTEGER NOT NULL DEFAULT 0,"
    " UNIQUE (top, path))",
    "CREATE TABLE drawings ("
    " id INTEGER PRIMARY KEY,"
    " folder INTEGER NOT NULL,"
    " name TEXT NOT NULL,"
    " size INTEGER NOT NULL,"
    " time INTEGER NOT NULL,"
    " description TEXT,"
    " folded TEXT NOT NULL,"
    " folded_name TEXT NOT NULL,"
    " UNIQUE (folder, name))",
};

QString nextConnectionName()
{
    static std::atomic<int> counter {0};
    return u"zelkova-index-"_s + QString::number(counter.fetch_add(1));
}

QVariant pragmaValue(QSqlDatabase& database, const QString& pragma)
{
    QSqlQuery query(database);
    if (!query.exec(u"PRAGMA "_s + pragma) || !query.next()) {
        return {};
    }
    return query.value(0);
}

bool isIntactIndex(QSqlDatabase& database)
{
    return pragmaValue(database, u"application_id"_s).toLongLong() == ApplicationId
        && pragmaValue(database, u"user_version"_s).toLongLong() == SchemaVersion
        && pragmaValue(database, u"quick_check"_s).toString() == u"ok"_s;
}

bool createSchema(QSqlDatabase& database)
{
    QSqlQuery query(database);
    if (!database.transaction()) {
        return false;
    }
    for (const char* statement : SchemaStatements) {
        if (!query.exec(QString::fromLatin1(statement))) {
            database.rollback();
            return false;
        }
    }
    const bool marked = query.exec(u"PRAGMA application_id = "_s + QString::number(ApplicationId))
        && query.exec(u"PRAGMA user_version = "_s + QString::number(SchemaVersion));
    if (!marked) {
        database.rollback();
        return false;
    }
    return database.commit();
}

void removeIndexFiles(const QString& path)
{
    for (const QString& suffix : {QString(), u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        QFile::remove(path + suffix);
    }
}

} // namespace

QString SearchHit::filePath() const
{
    return filePathOf(topFolder, subFolder, name, QDir::separator());
}

LibraryIndex::LibraryIndex(const QString& path, Access access)
    : m_connectionName(nextConnectionName())
{
    if (access == Access::ReadOnly) {
        m_open = QFile::exists(path) && openFile(path, true) && isIntactIndex(m_database);
        if (!m_open) {
            close();
        }
        return;
    }
    const bool existed = QFile::exists(path);
    if (existed && openFile(path, false) && isIntactIndex(m_database)) {
        m_open = true;
        return;
    }
    close();
    if (existed) {
        removeIndexFiles(path);
        m_rebuilt = true;
    }
    m_open = openFile(path, false) && createSchema(m_database);
    if (!m_open) {
        close();
    }
}

LibraryIndex::~LibraryIndex()
{
    close();
}

bool LibraryIndex::openFile(const QString& path, bool readOnly)
{
    m_database = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connectionName);
    m_database.setDatabaseName(path);
    m_database.setConnectOptions(
        readOnly ? u"QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"_s : u"QSQLITE_BUSY_TIMEOUT=5000"_s);
    if (!m_database.open()) {
        return false;
    }
    if (!readOnly) {
        // Write-ahead logging lets the window read while the refresh writes. The file is never
        // flushed to the disk: an index that a crash left damaged is found so and made anew.
        QSqlQuery query(m_database);
        query.exec(u"PRAGMA journal_mode = WAL"_s);
        query.exec(u"PRAGMA synchronous = OFF"_s);
    }
    return true;
}

void LibraryIndex::close()
{
    if (m_database.isValid()) {
        m_database.close();
    }
    m_database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

std::vector<SearchHit> LibraryIndex::search(const QStringList& words, int limit) const
{
    std::vector<SearchHit> hits;
    if (!m_open || words.isEmpty() || limit <= 0) {
        return hits;
    }
    // Each word is bound as a value, never written into the statement: :w<k> is sought in the
    // folded text (name, folder and description), :n<k> in the folded name alone, which gives the
    // rank. SQLite calls a function anew wherever it is written, so each word is sought once in
    // the whole text and once in the short name.
    QString where;
    QString rank;
    for (qsizetype k = 0; k < words.size(); ++k) {
        const QString n = QString::number(k);
        where += (k == 0 ? u" WHERE "_s : u" AND "_s) + u"instr(folded, :w"_s + n + u") > 0"_s;
        rank += (k == 0 ? QString() : u" + "_s) + u"(CASE instr(folded_name, :n"_s + n
            + u") WHEN 0 THEN 2 WHEN 1 THEN 0 ELSE 1 END)"_s;
    }
    const auto bindWords = [&words](QSqlQuery& query, bool inText) {
        for (qsizetype k = 0; k < words.size(); ++k) {
            if (inText) {
                query.bindValue(u":w"_s + QString::number(k), words[k]);
            }
            query.bindValue(u":n"_s + QString::number(k), words[k]);
        }
    };
    // The best ones are picked first by rank and name alone, so that the sort over every match
    // moves only a number and a name; among drawings of one name at the cut, those of the folder
    // indexed first are kept. Their folders and descriptions are then read for those few.
    QSqlQuery best(m_database);
    best.setForwardOnly(true);
    best.prepare(u"SELECT id FROM drawings"_s + where + u" ORDER BY "_s + rank
        + u", name COLLATE NOCASE, folder LIMIT :limit"_s);
    bindWords(best, true);
    best.bindValue(u":limit"_s, limit);
    if (!best.exec()) {
        return hits;
    }
    // The ids are numbers from the index itself, written into the statement as numbers.
    QString ids;
    while (best.next()) {
        ids += (ids.isEmpty() ? QString() : u","_s) + QString::number(best.value(0).toLongLong());
    }
    if (ids.isEmpty()) {
        return hits;
    }
    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(u"SELECT f.top, f.path, d.name, d.description, f.unreachable, "_s + rank
        + u" AS score FROM (SELECT id, folder, name, description, folded_name"_s
        + u" FROM drawings WHERE id IN ("_s + ids + u")) d JOIN folders f ON f.id = d.folder"_s
        + u" ORDER BY score, d.name COLLATE NOCASE, f.top, f.path"_s);
    bindWords(query, false);
    if (!query.exec()) {
        return hits;
    }
    while (query.next()) {
        hits.push_back({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
            query.value(3).toString(), query.value(4).toBool()});
    }
    return hits;
}

qint64 LibraryIndex::drawingCount() const
{
    if (!m_open) {
        return 0;
    }
    QSqlQuery query(m_database);
    if (!query.exec(u"SELECT count(*) FROM drawings"_s) || !query.next()) {
        return 0;
    }
    return query.value(0).toLongLong();
}

} // namespace zelkova
