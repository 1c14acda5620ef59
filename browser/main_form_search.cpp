#include <QComboBox>

#include "browser/cell_picture_file.h"
#include "browser/search/search_window.h"
#include "browser/zelkova_main_form.h"

// The search of the whole library, seen from the main window: the window is opened on the
// registered top folders, and a drawing chosen there is shown as if the user had picked it.
namespace zelkova {

void TZelkovaMainForm::LibrarySearch1Click()
{
    if (m_searchWindow == nullptr) {
        m_searchWindow = new SearchWindow(
            m_programFolder,
            [this](const QString& path) {
                return cellPictureForFile(path, m_cellSize, ScreenColor(0), g_ClipFlag);
            },
            m_cellSize, this);
        connect(m_searchWindow, &SearchWindow::drawingChosen, this, &TZelkovaMainForm::showSearchHit);
    }
    QStringList topFolders;
    for (int i = 0; i < ComboBox1->count(); ++i) {
        topFolders.append(ComboBox1->itemText(i));
    }
    m_searchWindow->showAndRefresh(topFolders);
}

void TZelkovaMainForm::showSearchHit(const SearchHit& hit)
{
    // The lists are changed as the user would change them, so that each runs its usual handler;
    // a list already showing the wanted item is not scanned again.
    const int top = ComboBox1->findText(hit.topFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (top < 0) {
        return;
    }
    if (ComboBox1->currentIndex() != top || ComboBox2->findText(hit.subFolder, Qt::MatchExactly) < 0) {
        ComboBox1->setCurrentIndex(top);
        ComboBox1Change();
    }
    const int sub = ComboBox2->findText(hit.subFolder, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (sub < 0) {
        return;
    }
    if (ComboBox2->currentIndex() != sub || ComboBox3->findText(hit.name, Qt::MatchExactly) < 0) {
        ComboBox2->setCurrentIndex(sub);
        ComboBox2Change();
    }
    const int file = ComboBox3->findText(hit.name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (file < 0) {
        return;
    }
    ComboBox3->setCurrentIndex(file);
    ComboBox3Change();
}

} // namespace zelkova
