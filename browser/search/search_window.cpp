/*
 * Shows a search window over a library index that a BackgroundRefresh rebuilds while the window is
 * open. The refresh's index-ready, progress and finished signals, and every edit of the search
 * text, re-run runQuery. runQuery searches a read-only LibraryIndex, rebuilds the list with blank
 * icons and keeps the previously current drawing current by its path. loadVisiblePictures then
 * fetches real pictures only for rows in view. An event filter makes Enter choose, Escape close
 * and the arrow keys in the text field move through the list. The window's place is read from and
 * written to an ini file in the program folder.
 */
#include "browser/search/search_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>

#include "browser/search/result_row_delegate.h"
#include "browser/search/search_window_texts.h"
#include "library/library_rules.h"
#include "library/search/background_refresh.h"
#include "library/search/search_folding.h"
#include "platform/text/file_names.h"
#include "platform/text/ini_file.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// The pictures drawn at once after each keystroke: a screenful of results.
constexpr int PicturesAtOnce = 30;
constexpr QSize DefaultSize {460, 560};
// The gap in pixels between the owner's right frame edge and this window when it is first placed
// beside the owner.
constexpr int GapBesideOwner = 8;

QString folderShownFor(const SearchHit& hit)
{
    // A hit in the top folder itself has the subfolder ".", and it shows as the top folder alone.
    const QString folder
        = hit.subFolder == u"."_s ? hit.topFolder : hit.topFolder + QDir::separator() + hit.subFolder;
    return displayFileName(QDir::toNativeSeparators(folder));
}

QImage blankPicture(QSize size)
{
    // The icon a row keeps until its picture loads, and for good when its folder is unreachable.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    return picture;
}

} // namespace

SearchWindow::SearchWindow(const QString& programFolder, PictureOf pictureOf, QSize iconSize, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_programFolder(programFolder)
    , m_pictureOf(std::move(pictureOf))
    , m_iconSize(iconSize)
    , m_refresh(std::make_unique<BackgroundRefresh>())
{
    setObjectName(u"SearchWindow"_s);
    setWindowTitle(texts::SearchCaption);
    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(u"SearchEdit"_s);
    SearchEdit->setPlaceholderText(texts::SearchPlaceholder);
    SearchEdit->setClearButtonEnabled(true);
    ResultList = new QListWidget(this);
    ResultList->setObjectName(u"ResultList"_s);
    ResultList->setIconSize(m_iconSize);
    // With uniform sizes the view takes one row's size hint for every row, which is why the
    // delegate makes that one height fit the tallest text.
    ResultList->setUniformItemSizes(true);
    m_rowDelegate = new ResultRowDelegate(ResultList);
    ResultList->setItemDelegate(m_rowDelegate);
    ResultList->setSelectionMode(QAbstractItemView::SingleSelection);
    ResultList->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    StatusLabel = new QLabel(this);
    StatusLabel->setObjectName(u"StatusLabel"_s);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(SearchEdit);
    layout->addWidget(ResultList, 1);
    layout->addWidget(StatusLabel);

    // Both children are filtered, so Enter, Escape and the arrow keys go through eventFilter
    // whichever has focus.
    SearchEdit->installEventFilter(this);
    ResultList->installEventFilter(this);
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { runQuery(); });
    connect(ResultList, &QListWidget::itemDoubleClicked, this, [this] { chooseCurrent(); });
    connect(
        ResultList->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { loadVisiblePictures(); });
    connect(m_refresh.get(), &BackgroundRefresh::indexReady, this, &SearchWindow::onIndexReady);
    connect(m_refresh.get(), &BackgroundRefresh::progressed, this, &SearchWindow::onProgress);
    connect(m_refresh.get(), &BackgroundRefresh::finished, this, &SearchWindow::onFinished);
    // This runs last, after the layout exists, because restorePlace uses minimumSizeHint.
    restorePlace();
}

SearchWindow::~SearchWindow()
{
    // The background refresh is stopped while the window's members still exist.
    m_refresh->stop();
}

void SearchWindow::showAndRefresh(const QStringList& topFolders)
{
    show();
    raise();
    activateWindow();
    SearchEdit->setFocus();
    // When start fails, the window is not marked as refreshing and the status line is left as it
    // was.
    if (!m_refresh->start(QDir(m_programFolder).filePath(QString::fromUtf16(IndexFileName)), topFolders)) {
        return;
    }
    m_refreshing = true;
    m_progress = {};
    showStatus();
}

void SearchWindow::onIndexReady()
{
    // A reader is opened on the first index-ready signal, and again only if the earlier one is not
    // open; later signals reuse it.
    if (!m_reader || !m_reader->isOpen()) {
        m_reader = std::make_unique<LibraryIndex>(
            QDir(m_programFolder).filePath(QString::fromUtf16(IndexFileName)),
            LibraryIndex::Access::ReadOnly);
    }
    runQuery();
}

void SearchWindow::onProgress(const RefreshProgress& progress)
{
    m_progress = progress;
    // Results found so far: the list grows while the index does, until it is full.
    if (m_results.size() < static_cast<std::size_t>(SearchResultLimit)) {
        runQuery();
    } else {
        showStatus();
    }
}

void SearchWindow::onFinished(const RefreshProgress& progress)
{
    m_progress = progress;
    m_refreshing = false;
    // With no open reader at the end, the index counts as failed, and showStatus then shows only
    // the failure text.
    m_indexFailed = !m_reader || !m_reader->isOpen();
    runQuery();
    emit refreshFinished();
}

void SearchWindow::runQuery()
{
    // The current row's path is taken before m_results is replaced, so the same drawing stays
    // current after the query runs again. It is empty when no row is current.
    const QString current = ResultList->currentRow() >= 0
            && static_cast<std::size_t>(ResultList->currentRow()) < m_results.size()
        ? m_results[static_cast<std::size_t>(ResultList->currentRow())].filePath()
        : QString();
    // Without a reader there are no results and the drawing count is zero.
    m_results = m_reader ? m_reader->search(searchWordsOf(SearchEdit->text())) : std::vector<SearchHit> {};
    m_drawingCount = m_reader ? m_reader->drawingCount() : 0;
    const QImage blank = blankPicture(m_iconSize);
    const QIcon blankIcon(QPixmap::fromImage(blank));
    QStringList rowTexts;
    rowTexts.reserve(static_cast<qsizetype>(m_results.size()));
    for (const SearchHit& hit : m_results) {
        // Each row has two lines, name and folder (with the unreachable note), and a third line
        // when there is a description.
        QString text = displayFileName(hit.name) + u'\n' + folderShownFor(hit);
        if (hit.unreachable) {
            text += texts::SearchUnreachable;
        }
        if (!hit.description.isEmpty()) {
            text += u'\n' + hit.description;
        }
        rowTexts.append(text);
    }
    // fitTo runs before the items are added, so the uniform row height already fits the tallest
    // text.
    m_rowDelegate->fitTo(rowTexts);
    ResultList->setUpdatesEnabled(false);
    ResultList->clear();
    // Row 0 becomes current unless the old path is found again, and -1 when there are no results.
    // If several hits share that path, the last of them wins.
    int currentRow = m_results.empty() ? -1 : 0;
    for (std::size_t i = 0; i < m_results.size(); ++i) {
        ResultList->addItem(new QListWidgetItem(blankIcon, rowTexts[static_cast<qsizetype>(i)]));
        if (!current.isEmpty() && m_results[i].filePath() == current) {
            currentRow = static_cast<int>(i);
        }
    }
    // Every row is marked as not loaded, to match the fresh blank icons.
    m_pictureLoaded.assign(m_results.size(), false);
    ResultList->setCurrentRow(currentRow);
    ResultList->setUpdatesEnabled(true);
    loadVisiblePictures();
    showStatus();
}

void SearchWindow::loadVisiblePictures()
{
    if (m_results.empty() || !m_pictureOf) {
        return;
    }
    const QRect view = ResultList->viewport()->rect();
    // indexAt gives -1 where there is no item, so first falls back to 0. A bottom edge below the
    // last item means the last result.
    const int first = std::max(0, ResultList->indexAt(view.topLeft()).row());
    int last = ResultList->indexAt(view.bottomLeft()).row();
    if (last < 0) {
        last = static_cast<int>(m_results.size()) - 1;
    }
    // At most PicturesAtOnce rows load per call: with first at 10 and a view reaching row 100,
    // last becomes 10 + 30 - 1 = 39.
    last = std::min({last, first + PicturesAtOnce - 1, static_cast<int>(m_results.size()) - 1});
    for (int row = first; row <= last; ++row) {
        const auto i = static_cast<std::size_t>(row);
        // A folder that did not answer could hold the window: its drawings keep a blank picture.
        if (m_pictureLoaded[i] || m_results[i].unreachable) {
            continue;
        }
        m_pictureLoaded[i] = true;
        ResultList->item(row)->setIcon(QIcon(QPixmap::fromImage(m_pictureOf(m_results[i].filePath()))));
    }
}

void SearchWindow::showStatus()
{
    if (m_indexFailed) {
        StatusLabel->setText(texts::SearchIndexFailed);
        return;
    }
    const auto found = static_cast<qint64>(m_results.size());
    // The "more" text is used at or above SearchResultLimit; %2 is the number of drawings in the
    // index.
    QString text = (found >= SearchResultLimit ? texts::SearchFoundMore : texts::SearchFound)
                       .arg(found)
                       .arg(m_drawingCount);
    if (m_refreshing) {
        // While refreshing, the count of indexed files is shown before the result count.
        text = texts::SearchIndexing.arg(m_progress.filesIndexed) + u"   "_s + text;
    }
    StatusLabel->setText(text);
}

void SearchWindow::chooseCurrent()
{
    const int row = ResultList->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= m_results.size()) {
        return;
    }
    emit drawingChosen(m_results[static_cast<std::size_t>(row)]);
}

bool SearchWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress) {
        return QWidget::eventFilter(watched, event);
    }
    // The type check above means this event is a QKeyEvent.
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return true;
    case Qt::Key_Escape:
        // Escape is consumed here, so neither child ever sees it.
        close();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        if (watched == SearchEdit) {
            // The arrows move through the results while the typing goes on.
            QKeyEvent forwarded(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(ResultList, &forwarded);
            return true;
        }
        // The same keys pressed in the list itself take their normal course.
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void SearchWindow::keyPressEvent(QKeyEvent* event)
{
    // This catches Escape when focus is on neither filtered child.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void SearchWindow::closeEvent(QCloseEvent* event)
{
    // The place is saved on every close. Stopping the refresh also ends indexing for a hidden
    // window, and showAndRefresh starts it again.
    savePlace();
    m_refresh->stop();
    m_refreshing = false;
    QWidget::closeEvent(event);
}

void SearchWindow::restorePlace()
{
    // The fallback place is the default size at the present position, moved beside the owner when
    // there is one. Saved values replace only the fields the ini holds.
    QRect place(pos(), DefaultSize);
    if (parentWidget()) {
        const QRect owner = parentWidget()->frameGeometry();
        place.moveTopLeft({owner.right() + GapBesideOwner, owner.top()});
    }
    if (auto ini = IniFile::load(QDir(m_programFolder).filePath(texts::SearchSettingsFileName))) {
        place = QRect(ini->readInteger(u"Form", u"Left", place.x()),
            ini->readInteger(u"Form", u"Top", place.y()), ini->readInteger(u"Form", u"Width", place.width()),
            ini->readInteger(u"Form", u"Height", place.height()));
    }
    // Beside a main window at the screen's edge, or left on a screen removed since, the window
    // would be out of reach: it is kept wholly on the screen it is on, or else on the owner's.
    const QScreen* screen = QGuiApplication::screenAt(place.center());
    if (screen == nullptr) {
        // With no screen under the centre, the owner's screen is used, or else the primary screen.
        screen = parentWidget() != nullptr ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    }
    if (screen != nullptr) {
        place = placedOnScreen(place, minimumSizeHint(), screen->availableGeometry());
    }
    resize(place.size());
    move(place.topLeft());
}

void SearchWindow::savePlace() const
{
    const QString path = QDir(m_programFolder).filePath(texts::SearchSettingsFileName);
    auto loaded = IniFile::load(path);
    // A missing or unreadable file gives a fresh ini; otherwise the loaded file is rewritten with
    // the four Form keys updated.
    IniFile ini = loaded ? std::move(*loaded) : IniFile();
    ini.writeInteger(u"Form", u"Left", x());
    ini.writeInteger(u"Form", u"Top", y());
    ini.writeInteger(u"Form", u"Width", width());
    ini.writeInteger(u"Form", u"Height", height());
    ini.save(path);
}

} // namespace zelkova
