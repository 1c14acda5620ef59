/*
 * Brings the index in line with the drawings on disk in one pass over the registered top folders.
 * Refresh keeps one transaction open throughout, which noteWrite commits and reopens every
 * BatchSize changes, and progress is reported at each commit and every ProgressStep drawings met.
 * For each top folder it first asks the probe whether the folder answers, loads that top's folder
 * rows into m_folders, then walks the disk and lets refreshFolder compare each listed folder and
 * drawing with the stored rows by signature, size and time. Rows the walk did not reach are
 * deleted afterwards, unless the walk failed or a stop was asked for.
 */
#include "library/search/library_refresh.h"

#include <utility>

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include "library/library_file_names.h"
#include "library/search/folder_descriptions.h"
#include "library/search/library_index.h"
#include "library/search/search_folding.h"
#include "platform/text/text_file.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// Changes written between two commits: readers see the index grow while it is first built.
constexpr qint64 BatchSize = 5000;
// Drawings met between two progress reports when nothing needs writing.
constexpr qint64 ProgressStep = 2000;

// The stored row of a folder of the top being refreshed; descriptionsSize and descriptionsTime
// hold its hint_size and hint_time columns, the size and time of its description file.
struct IndexedFolder {
    qint64 id = 0;
    qint64 descriptionsSize = -1;
    qint64 descriptionsTime = 0;
    qint64 signature = 0; ///< drawingsSignature of the drawings last written
    // Set once this refresh's walk has reported the folder; folders still unset after a complete
    // walk are deleted.
    bool walked = false;
};

// A stored drawing of one folder, read before comparing; walked marks the names the listing still
// has, and rows left unmarked are deleted when the folder is done.
struct IndexedDrawing {
    qint64 id = 0;
    qint64 size = 0;
    qint64 time = 0;
    bool walked = false;
};

// The text a drawing's words are searched in: the folded name, folder and description, one a
// line, the name first; and the folded name alone, which ranks a word found in it.
struct FoldedDrawing {
    QString text;
    QString name;
};

FoldedDrawing foldedDrawing(const QString& name, const QString& folderText, const QString& description)
{
    // Only the name and description are folded here; folderText arrives already folded, once per
    // folder.
    QString foldedName = foldForSearch(name);
    QString text = foldedName + u'\n' + folderText + u'\n' + foldForSearch(description);
    return {std::move(text), std::move(foldedName)};
}

// The folder as it is searched: the top folder's own name and the path below it.
QString folderSearchText(const QString& top, const QString& path)
{
    QString topName = QFileInfo(QDir::fromNativeSeparators(top)).fileName();
    // QFileInfo gives an empty name for a root, so the whole top is used then; for top /srv/lib
    // and path parts the text folded is lib/parts, and for path . just lib.
    if (topName.isEmpty()) {
        topName = top;
    }
    return foldForSearch(path == u"."_s ? topName : topName + u'/' + path);
}

quint64 mixed(quint64 value)
{
    // splitmix64's finaliser: every input bit moves every output bit.
    value ^= value >> 30;
    value *= 0xBF58476D1CE4E5B9ull;
    value ^= value >> 27;
    value *= 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// A value that changes when any drawing of a folder is added, removed or changes its size or
// time, whatever the order the folder lists them in: a folder whose value is the one stored is
// passed over without reading its drawings from the index.
qint64 drawingsSignature(const std::vector<WalkedFile>& drawings)
{
    // Adding the terms makes the drawings' order irrelevant, with wrap-around modulo 2^64; the
    // count is added too. Name, size and time are chained through mixed, so swapping sizes between
    // two files changes the sum.
    quint64 sum = drawings.size();
    for (const WalkedFile& file : drawings) {
        sum += mixed(qHash(file.name, 0)
            ^ mixed(static_cast<quint64>(file.size) ^ mixed(static_cast<quint64>(file.time))));
    }
    return static_cast<qint64>(sum);
}

// The name of placeholder k of a statement prepared by prepareNamed.
const QString& placeholderName(int k)
{
    // Built once and holds :p0 to :p7, so a statement may have at most eight placeholders; the
    // largest here, the drawing insert, has seven.
    static const QStringList names = [] {
        QStringList list;
        for (int i = 0; i < 8; ++i) {
            list.append(u":p"_s + QString::number(i));
        }
        return list;
    }();
    return names[k];
}

// Prepares sql with each "?" made a named placeholder: Qt binds a value by its position through
// a name it makes anew on every call, which costs more than SQLite's own work on an insert.
void prepareNamed(QSqlQuery& query, QString sql)
{
    int k = 0;
    // The search resumes at the replaced spot, and the name put in holds no question mark, so each
    // one is met once: WHERE id = ? becomes WHERE id = :p0.
    for (qsizetype at = sql.indexOf(u'?'); at >= 0; at = sql.indexOf(u'?', at)) {
        sql.replace(at, 1, placeholderName(k++));
    }
    query.prepare(sql);
}

// Binds values to the placeholders of a statement prepared by prepareNamed, in order.
void bindAll(QSqlQuery& query, std::initializer_list<QVariant> values)
{
    int k = 0;
    for (const QVariant& value : values) {
        query.bindValue(placeholderName(k++), value);
    }
}

class Refresh {
public:
    Refresh(LibraryIndex& index, const RefreshOptions& options)
        : m_db(index.database())
        , m_options(options)
    {
    }

    RefreshProgress run(const QStringList& topFolders)
    {
        // When no transaction can be begun, nothing is done and the untouched counts are returned.
        if (!m_db.transaction()) {
            return m_progress;
        }
        // Prepared once after the transaction starts and reused for every folder of every top.
        prepareStatements();
        dropUnregistered(topFolders);
        for (const QString& top : topFolders) {
            if (stopped()) {
                break;
            }
            refreshTop(top);
        }
        // Commits even after a stop, so the work done so far stays; finished tells whether every
        // top folder was gone through.
        m_progress.finished = !stopped();
        m_db.commit();
        report();
        return m_progress;
    }

private:
    // Options without a stop flag never stop early.
    bool stopped() const { return m_options.stop && m_options.stop->load(std::memory_order_relaxed); }

    void report()
    {
        if (m_options.progress) {
            m_options.progress(m_progress);
        }
    }

    void noteWrite(qint64 count = 1)
    {
        m_pending += count;
        // For example, dropping a folder of 4999 drawings counts 5000 writes and commits at once;
        // the report follows the commit, so the counts it gives are already readable by others.
        if (m_pending >= BatchSize) {
            m_db.commit();
            report();
            m_db.transaction();
            m_pending = 0;
        }
    }

    void prepareStatements()
    {
        m_insertFolder = QSqlQuery(m_db);
        prepareNamed(m_insertFolder,
            u"INSERT INTO folders (top, path, hint_size, hint_time, signature, unreachable) "
            u"VALUES (?, ?, ?, ?, ?, 0)"_s);
        m_updateFolder = QSqlQuery(m_db);
        prepareNamed(
            m_updateFolder, u"UPDATE folders SET hint_size = ?, hint_time = ?, signature = ? WHERE id = ?"_s);
        m_folderDrawings = QSqlQuery(m_db);
        m_folderDrawings.setForwardOnly(true);
        prepareNamed(m_folderDrawings, u"SELECT id, name, size, time FROM drawings WHERE folder = ?"_s);
        m_insertDrawing = QSqlQuery(m_db);
        prepareNamed(m_insertDrawing,
            u"INSERT INTO drawings (folder, name, size, time, description, folded, "
            u"folded_name) VALUES (?, ?, ?, ?, ?, ?, ?)"_s);
        m_updateDrawing = QSqlQuery(m_db);
        prepareNamed(m_updateDrawing,
            u"UPDATE drawings SET size = ?, time = ?, description = ?, folded = ?, "
            u"folded_name = ? WHERE id = ?"_s);
        m_deleteDrawing = QSqlQuery(m_db);
        prepareNamed(m_deleteDrawing, u"DELETE FROM drawings WHERE id = ?"_s);
        m_deleteFolder = QSqlQuery(m_db);
        prepareNamed(m_deleteFolder, u"DELETE FROM folders WHERE id = ?"_s);
        m_deleteFolderDrawings = QSqlQuery(m_db);
        prepareNamed(m_deleteFolderDrawings, u"DELETE FROM drawings WHERE folder = ?"_s);
    }

    void dropUnregistered(const QStringList& topFolders)
    {
        // Top folders still in the index but no longer registered lose all their rows; the names
        // are gathered first so the deletions do not run while the SELECT is still being stepped.
        const QSet<QString> registered(topFolders.begin(), topFolders.end());
        QSqlQuery tops(m_db);
        tops.exec(u"SELECT DISTINCT top FROM folders"_s);
        QStringList gone;
        while (tops.next()) {
            const QString top = tops.value(0).toString();
            if (!registered.contains(top)) {
                gone.append(top);
            }
        }
        for (const QString& top : gone) {
            dropTop(top);
        }
    }

    void dropTop(const QString& top)
    {
        QSqlQuery drop(m_db);
        drop.prepare(u"DELETE FROM drawings WHERE folder IN (SELECT id FROM folders WHERE top = ?)"_s);
        drop.addBindValue(top);
        drop.exec();
        // Counts the drawings removed; the folder rows go without being counted.
        m_progress.filesRemoved += drop.numRowsAffected();
        drop.prepare(u"DELETE FROM folders WHERE top = ?"_s);
        drop.addBindValue(top);
        drop.exec();
    }

    void markTop(const QString& top, bool unreachable)
    {
        QSqlQuery mark(m_db);
        // The unreachable <> ? test leaves rows already carrying the flag untouched, so a top
        // whose state has not changed costs no writes.
        mark.prepare(u"UPDATE folders SET unreachable = ? WHERE top = ? AND unreachable <> ?"_s);
        mark.addBindValue(unreachable ? 1 : 0);
        mark.addBindValue(top);
        mark.addBindValue(unreachable ? 1 : 0);
        mark.exec();
    }

    void refreshTop(const QString& top)
    {
        // A vanished top loses its rows; an unreachable one keeps them, flagged so search hits can
        // show it, and is not walked.
        switch (m_options.probe(top, m_options.answerTimeout)) {
        case TopFolderState::Vanished:
            dropTop(top);
            return;
        case TopFolderState::Unreachable:
            markTop(top, true);
            ++m_progress.unreachableFolders;
            return;
        case TopFolderState::Reachable:
            break;
        }
        markTop(top, false);
        // m_folders must hold this top's rows before the walk, since refreshFolder looks each
        // walked folder up in it.
        loadTop(top);
        const bool listed = walkLibraryFolders(
            top, texts::DwgExtension, texts::HintFileName,
            [&](WalkedFolder&& folder) { refreshFolder(top, folder); }, m_options.stop);
        if (!listed) {
            // Gone between the look and the walk, or not readable: keep what is known.
            return;
        }
        // After a stop, unwalked folders may simply not have been reached, so none is deleted.
        if (stopped()) {
            return;
        }
        // Folders stored for this top that the complete walk never reported are dropped with their
        // drawings.
        for (auto it = m_folders.cbegin(); it != m_folders.cend(); ++it) {
            if (!it->walked) {
                dropFolder(it->id);
            }
        }
    }

    void loadTop(const QString& top)
    {
        m_folders.clear();
        QSqlQuery folders(m_db);
        folders.setForwardOnly(true);
        folders.prepare(u"SELECT id, path, hint_size, hint_time, signature FROM folders WHERE top = ?"_s);
        folders.addBindValue(top);
        folders.exec();
        while (folders.next()) {
            m_folders.insert(folders.value(1).toString(),
                {folders.value(0).toLongLong(), folders.value(2).toLongLong(), folders.value(3).toLongLong(),
                    folders.value(4).toLongLong()});
        }
    }

    QHash<QString, IndexedDrawing> folderDrawings(qint64 folderId)
    {
        QHash<QString, IndexedDrawing> drawings;
        bindAll(m_folderDrawings, {folderId});
        m_folderDrawings.exec();
        while (m_folderDrawings.next()) {
            drawings.insert(m_folderDrawings.value(1).toString(),
                {m_folderDrawings.value(0).toLongLong(), m_folderDrawings.value(2).toLongLong(),
                    m_folderDrawings.value(3).toLongLong()});
        }
        // Releases the result so the same statement can be bound and run again for the next
        // folder.
        m_folderDrawings.finish();
        return drawings;
    }

    void dropFolder(qint64 id)
    {
        bindAll(m_deleteFolderDrawings, {id});
        m_deleteFolderDrawings.exec();
        const auto removed = m_deleteFolderDrawings.numRowsAffected();
        m_progress.filesRemoved += removed;
        bindAll(m_deleteFolder, {id});
        m_deleteFolder.exec();
        // The drawings removed plus the folder row itself count towards the batch.
        noteWrite(removed + 1);
    }

    void refreshFolder(const QString& top, const WalkedFolder& walked)
    {
        const qint64 signature = drawingsSignature(walked.drawings);
        auto folder = m_folders.find(walked.path);
        const bool folderKnown = folder != m_folders.end();
        const bool descriptionsChanged = !folderKnown || folder->descriptionsSize != walked.descriptionsSize
            || folder->descriptionsTime != walked.descriptionsTime;
        // A known folder whose description file has the same size and time and whose signature
        // matches is taken as unchanged: its drawings are counted but neither read from the index
        // nor written.
        if (folderKnown && !descriptionsChanged && folder->signature == signature) {
            folder->walked = true;
            m_progress.filesIndexed += static_cast<qint64>(walked.drawings.size());
            reportNow();
            return;
        }
        if (!folderKnown) {
            bindAll(m_insertFolder,
                {top, walked.path, qint64(walked.descriptionsSize), qint64(walked.descriptionsTime),
                    signature});
            // If the folder row cannot be inserted, none of its drawings is written this time.
            if (!m_insertFolder.exec()) {
                return;
            }
            // The new row enters m_folders so the clean-up after the walk counts it as walked.
            folder = m_folders.insert(walked.path,
                {m_insertFolder.lastInsertId().toLongLong(), walked.descriptionsSize, walked.descriptionsTime,
                    signature});
        } else {
            bindAll(m_updateFolder,
                {qint64(walked.descriptionsSize), qint64(walked.descriptionsTime), signature, folder->id});
            m_updateFolder.exec();
            folder->descriptionsSize = walked.descriptionsSize;
            folder->descriptionsTime = walked.descriptionsTime;
            folder->signature = signature;
        }
        noteWrite();
        folder->walked = true;
        const qint64 folderId = folder->id;
        QHash<QString, IndexedDrawing> indexed
            = folderKnown ? folderDrawings(folderId) : QHash<QString, IndexedDrawing>();

        bool descriptionsRead = false;
        QHash<QString, QString> descriptions;
        QString folderText;
        for (const WalkedFile& file : walked.drawings) {
            ++m_progress.filesIndexed;
            auto known = indexed.find(file.name);
            const bool unchanged
                = known != indexed.end() && known->size == file.size && known->time == file.time;
            if (known != indexed.end()) {
                known->walked = true;
            }
            // When the description file changed, every drawing is rewritten, since any description
            // may differ.
            if (unchanged && !descriptionsChanged) {
                continue;
            }
            // The description file is read at most once per folder, and only when some drawing
            // needs writing.
            if (!descriptionsRead) {
                descriptionsRead = true;
                folderText = folderSearchText(top, walked.path);
                if (walked.hasDescriptions) {
                    const auto content = readTextFile(walked.absolutePath + texts::HintFileName);
                    if (content) {
                        // A file that cannot be read leaves the table empty, giving every drawing
                        // an empty description.
                        descriptions = descriptionsByKey(content->lines);
                    }
                }
            }
            const QString description = descriptionOfFile(descriptions, file.name);
            const FoldedDrawing folded = foldedDrawing(file.name, folderText, description);
            if (known == indexed.end()) {
                bindAll(m_insertDrawing,
                    {folderId, file.name, qint64(file.size), qint64(file.time), description, folded.text,
                        folded.name});
                m_insertDrawing.exec();
            } else {
                bindAll(m_updateDrawing,
                    {qint64(file.size), qint64(file.time), description, folded.text, folded.name, known->id});
                m_updateDrawing.exec();
            }
            ++m_progress.filesWritten;
            noteWrite();
        }
        // Stored drawings the listing no longer has are deleted one by one, each counted towards
        // the batch.
        for (auto it = indexed.cbegin(); it != indexed.cend(); ++it) {
            if (!it->walked) {
                bindAll(m_deleteDrawing, {it->id});
                m_deleteDrawing.exec();
                ++m_progress.filesRemoved;
                noteWrite();
            }
        }
        reportNow();
    }

    // Reports the count when it has moved on by a step since the last report.
    void reportNow()
    {
        // For example, with m_reported at 0, a count of 2500 reports and sets m_reported to 2500;
        // the next report comes at 4500 or more.
        if (m_progress.filesIndexed - m_reported >= ProgressStep) {
            m_reported = m_progress.filesIndexed;
            report();
        }
    }

    QSqlDatabase& m_db;
    // Held by reference, so the options must outlive the Refresh; refreshLibraryIndex keeps it a
    // temporary within the call.
    const RefreshOptions& m_options;
    RefreshProgress m_progress;
    // Writes since the last commit, compared with BatchSize.
    qint64 m_pending = 0;
    qint64 m_reported = 0;
    QHash<QString, IndexedFolder> m_folders;
    QSqlQuery m_insertFolder;
    QSqlQuery m_updateFolder;
    QSqlQuery m_folderDrawings;
    QSqlQuery m_insertDrawing;
    QSqlQuery m_updateDrawing;
    QSqlQuery m_deleteDrawing;
    QSqlQuery m_deleteFolder;
    QSqlQuery m_deleteFolderDrawings;
};

} // namespace

RefreshProgress refreshLibraryIndex(
    LibraryIndex& index, const QStringList& topFolders, const RefreshOptions& options)
{
    if (!index.isOpen()) {
        // A closed index gives a default-built progress and writes nothing.
        return {};
    }
    return Refresh(index, options).run(topFolders);
}

QStringList registeredTopFolders(const QString& programFolder)
{
    const auto content = readTextFile(QDir(programFolder).filePath(texts::TopDirsFileName));
    // A missing or unreadable file gives no top folders.
    if (!content) {
        return {};
    }
    QStringList folders;
    for (const QString& line : content->lines) {
        // A blank line names no folder; as a top folder it would stand for the root.
        if (!line.trimmed().isEmpty() && !folders.contains(line)) {
            folders.append(line);
        }
    }
    return folders;
}

} // namespace zelkova
