#pragma once

#include <QString>
#include <QStringList>

// The page of the grid: which files of which folder the 30 cells show.
namespace zelkova {

class LibraryPage {
public:
    // No file; neither page turn possible. The folder and the page count stay as they were.
    void clear();

    // The files of folder (ending in a separator), in the order given, from the first page on.
    // A page turn forward is possible when they fill more than one page; backward is not.
    void list(const QString& folder, QStringList fileNames);

    // Turns one page forward or backward as turnedPageTop does; true when the page changed. The
    // window turns only while noNextPage() or noPreviousPage() allows it.
    bool turn(bool forward);

    // Shows the page that holds file index; true when the page changed.
    bool showPageOf(int index);

    const QString& folder() const { return m_folder; }
    const QStringList& fileNames() const { return m_fileNames; }
    // The index of the file in the first cell.
    int top() const { return m_top; }
    int pageCount() const { return m_pageCount; }
    bool noNextPage() const { return m_noNextPage; }
    bool noPreviousPage() const { return m_noPreviousPage; }

    // The name of the file that cell (0 to 29) shows; empty for a cell past the last file.
    QString cellFile(int cell) const;
    // The page counter, for example "2 / 5".
    QString label() const;

private:
    void setTop(int top);

    QString m_folder;
    QStringList m_fileNames;
    int m_top = 0;
    int m_pageCount = 0;
    bool m_noNextPage = false;
    bool m_noPreviousPage = false;
};

} // namespace zelkova
