#pragma once

#include <vector>

#include <QMetaType>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The search index of the library: one SQLite file in the program's folder that lists every
// drawing below every registered top folder with its size, time and description, and the text
// its words are searched in.
namespace zelkova {

// The index file's name in the program's folder.
inline constexpr char16_t IndexFileName[] = u"ZelkovaSearch.sqlite";

// The number of results a search gives at most.
inline constexpr int SearchResultLimit = 500;

// One drawing a search found.
struct SearchHit {
    QString topFolder; ///< the registered top folder, as registered
    QString subFolder; ///< relative to it in native separators, "." for the top folder itself
    QString name; ///< the file's name in its folder
    QString description; ///< its description line, empty without one
    bool unreachable = false; ///< its top folder did not answer at the last refresh

    // The drawing's full path.
    QString filePath() const;
};

class LibraryIndex final {
public:
    enum class Access {
        ReadWrite, ///< created when missing; a damaged or foreign file is removed and made anew
        ReadOnly, ///< opened only when it is an intact index; never changed
    };

    // Opens the index file at path.
    explicit LibraryIndex(const QString& path, Access access = Access::ReadWrite);
    ~LibraryIndex();
    LibraryIndex(const LibraryIndex&) = delete;
    LibraryIndex& operator=(const LibraryIndex&) = delete;

    // True when the file is open as an intact index.
    bool isOpen() const { return m_open; }

    // True when an existing file had to be thrown away (damaged, foreign or of another version).
    bool wasRebuilt() const { return m_rebuilt; }

    // The drawings whose folded name, folder and description hold every one of words (folded as
    // searchWordsOf gives them), at most limit, best first: a word at the start of the name
    // ranks above one inside the name, which ranks above one in the folder or description; then
    // by name and folder. Where drawings of one name and rank straddle the limit, those of the
    // folder indexed first are kept. No word gives no result.
    std::vector<SearchHit> search(const QStringList& words, int limit = SearchResultLimit) const;

    // The number of drawings in the index.
    qint64 drawingCount() const;

    // The connection, for the refresh (on the thread that opened it).
    QSqlDatabase& database() { return m_database; }

private:
    bool openFile(const QString& path, bool readOnly);
    void close();

    QString m_connectionName;
    QSqlDatabase m_database;
    bool m_open = false;
    bool m_rebuilt = false;
};

} // namespace zelkova

Q_DECLARE_METATYPE(zelkova::SearchHit)
