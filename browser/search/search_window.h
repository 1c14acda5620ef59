#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QImage>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "library/search/library_index.h"
#include "library/search/library_refresh.h"

class QLabel;
class QLineEdit;
class QListWidget;

namespace zelkova {

class BackgroundRefresh;
class ResultRowDelegate;

// The search window: one text field, and below it the drawings of the whole library that hold
// every word typed, best first, each with its cell picture, name, folder and description. The
// index is refreshed in the background whenever the window opens; results are shown from what
// is indexed so far. Choosing a result (double-click or Enter) hands it to the owner; Escape
// closes the window. Its size and place are kept in a file of its own in the program's folder.
class SearchWindow final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SearchWindow)

public:
    // The cell picture of a drawing by its full path, as the grid draws it.
    using PictureOf = std::function<QImage(const QString& path)>;

    // programFolder holds the index file and the window's settings; topFolders are the
    // registered top folders; pictures come from pictureOf at iconSize.
    SearchWindow(
        const QString& programFolder, PictureOf pictureOf, QSize iconSize, QWidget* parent = nullptr);
    ~SearchWindow() override;

    // Shows the window and refreshes the index from topFolders in the background.
    void showAndRefresh(const QStringList& topFolders);

    // The results now shown, best first.
    const std::vector<SearchHit>& results() const { return m_results; }

    QLineEdit* SearchEdit = nullptr;
    QListWidget* ResultList = nullptr;
    QLabel* StatusLabel = nullptr;

signals:
    // The user chose a drawing.
    void drawingChosen(const zelkova::SearchHit& hit);
    // The background refresh ended (for tests and benchmarks).
    void refreshFinished();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void runQuery();
    void loadVisiblePictures();
    void chooseCurrent();
    void showStatus();
    void onIndexReady();
    void onProgress(const RefreshProgress& progress);
    void onFinished(const RefreshProgress& progress);
    void restorePlace();
    void savePlace() const;

    QString m_programFolder;
    PictureOf m_pictureOf;
    QSize m_iconSize;
    ResultRowDelegate* m_rowDelegate = nullptr;
    std::unique_ptr<BackgroundRefresh> m_refresh;
    std::unique_ptr<LibraryIndex> m_reader;
    std::vector<SearchHit> m_results;
    std::vector<bool> m_pictureLoaded;
    RefreshProgress m_progress;
    bool m_refreshing = false;
    bool m_indexFailed = false;
    qint64 m_drawingCount = 0;
};

} // namespace zelkova
