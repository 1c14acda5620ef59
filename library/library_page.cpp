/*
 * Holds one folder's file list and the index of its first shown file, and uses the paging rules
 * for everything else. list starts at the first page. turn and showPageOf compute a new top and,
 * only when it differs, pass it to setTop, which refreshes both turn flags from the list size.
 * clear empties the list but keeps the folder and the page count, so label still shows the old
 * count.
 */
#include "library/library_page.h"

#include "library/library_rules.h"

namespace zelkova {

void LibraryPage::clear()
{
    m_fileNames.clear();
    m_top = 0;
    m_noNextPage = true;
    m_noPreviousPage = true;
}

void LibraryPage::list(const QString& folder, QStringList fileNames)
{
    m_folder = folder;
    m_fileNames = std::move(fileNames);
    m_top = 0;
    const auto count = static_cast<int>(m_fileNames.size());
    // Exactly 30 files fill one page: 30 <= 30 leaves no next page.
    m_noNextPage = count <= CellsPerPage;
    m_noPreviousPage = true;
    m_pageCount = pageCountOf(count);
}

bool LibraryPage::turn(bool forward)
{
    const int top = turnedPageTop(m_top, static_cast<int>(m_fileNames.size()), forward);
    if (top == m_top) {
        return false;
    }
    setTop(top);
    return true;
}

bool LibraryPage::showPageOf(int index)
{
    const int top = pageTopOf(index);
    if (top == m_top) {
        return false;
    }
    setTop(top);
    return true;
}

QString LibraryPage::cellFile(int cell) const
{
    const int index = m_top + cell;
    return index >= 0 && index < m_fileNames.size() ? m_fileNames[index] : QString();
}

QString LibraryPage::label() const
{
    return pageLabelOf(pageNumberOf(m_top), m_pageCount);
}

void LibraryPage::setTop(int top)
{
    m_top = top;
    m_noPreviousPage = isFirstPage(m_top);
    m_noNextPage = isLastPage(m_top, static_cast<int>(m_fileNames.size()));
}

} // namespace zelkova
