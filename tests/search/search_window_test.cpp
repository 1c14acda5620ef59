/*
 * Drives a SearchWindow over a temporary library of four drawings and checks typing, the result
 * rows, keyboard and mouse choice, row heights, the kept window place, a damaged index and
 * repeated refreshes. init rebuilds the library before every test function. openWindow then builds
 * the window with a picture callback that records each path asked for, shows it with the one top
 * folder and waits for refreshFinished. cleanup deletes the temporary folder, so each test starts
 * without an index. Within one test, a window opened with the same home comes back at the size and
 * position the last one was closed with.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>

#include "browser/search/search_window.h"
#include "browser/search/search_window_texts.h"
#include "platform/text/text_file.h"

using namespace Qt::Literals::StringLiterals;

namespace zelkova {

class SearchWindowTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typingNarrowsTheResults_data();
    void typingNarrowsTheResults();
    void resultsShowPictureNameFolderAndDescription();
    void keyboardMovesAndChooses();
    void doubleClickChooses();
    void rowsHoldTheirThreeLinesInTheFontsDrawn();
    void escapeClosesAndThePlaceIsKept();
    void damagedIndexIsMadeAnew();
    void showingAgainRefreshesAgain_data();
    void showingAgainRefreshesAgain();

private:
    void write(const QString& relative, const QByteArray& bytes = "x");
    std::unique_ptr<SearchWindow> openWindow();

    // Holds both the home and the library; resetting it deletes them, index included.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_home;
    // In native separators, so it equals the topFolder of each hit.
    QString m_top;
    // Filled by the picture callback; the test object lives across test functions, so init clears
    // it.
    QStringList m_picturesAsked;
};

namespace {

// Passed to the window and used to pick the centre pixel of a result's icon.
constexpr QSize IconSize {43, 43};

// A cell picture that tells its drawing: a colour made from the path's length.
QImage pictureFor(const QString& path)
{
    QImage picture(IconSize, QImage::Format_RGB32);
    // Example: a path of 40 characters gives 40 * 0x010203 = 0x285078, and the OR makes it the
    // opaque 0xFF285078; the alpha byte stays FF whatever the product.
    picture.fill(
        QColor::fromRgb(static_cast<QRgb>(0xFF000000u | (static_cast<unsigned>(path.size()) * 0x010203u))));
    return picture;
}

// Types text as a user does: plain letters key by key; anything else as an input method
// commits it (Japanese is typed through one).
void type(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        // Only ASCII fits the char overload of keyClick, so the cast holds for these characters
        // alone.
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        } else {
            // A commit event inserts the character as an input method would; a key click cannot
            // produce kana.
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QApplication::sendEvent(widget, &commit);
        }
    }
}

QStringList shownNames(const SearchWindow& window)
{
    // Reads the window's results, not the list widget; tests compare the widget's row count
    // separately.
    QStringList names;
    for (const SearchHit& hit : window.results()) {
        names.append(hit.name);
    }
    return names;
}

// The height that text needs when drawn in font, line by line: each line as tall as the fonts its
// characters are really drawn in (Japanese glyphs often come from a fallback font with a taller
// line than font's own metrics).
qreal heightNeeded(const QString& text, const QFont& font)
{
    qreal height = 0;
    for (const QString& line : text.split(u'\n')) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        // Each line is laid out alone with a width too large to wrap, so QTextLine::height
        // reflects the fonts the line is actually drawn in.
        QTextLine laidOut = layout.createLine();
        laidOut.setLineWidth(1e6);
        layout.endLayout();
        height += laidOut.height();
    }
    return height;
}

} // namespace

void SearchWindowTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_home = m_dir->filePath(u"home"_s);
    // Registered in the system's own form, as the main window registers it.
    m_top = QDir::toNativeSeparators(m_dir->filePath(u"library"_s));
    QDir().mkpath(m_home);
    write(u"valves/GATE-01.dwg"_s);
    write(u"valves/GATE-02.dwg"_s);
    write(u"valves/CHECK-01.dwg"_s);
    // GATE-01 gets a quoted description and CHECK-01 one in legacy code page bytes; GATE-02 and
    // PUMP-01 have no line, so their descriptions are empty.
    write(u"valves/ZelkovaHint.txt"_s,
        "GATE-01,\"Gate valve 50A\"\r\nCHECK-01,\"\x83\x6f\x83\x8b\x83\x75\"\r\n");
    write(u"pumps/PUMP-01.dwg"_s);
    m_picturesAsked.clear();
}

void SearchWindowTest::cleanup()
{
    m_dir.reset();
}

void SearchWindowTest::write(const QString& relative, const QByteArray& bytes)
{
    const QString path = m_top + u'/' + relative;
    // QFile::open does not create folders, so the parent path is made first.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

std::unique_ptr<SearchWindow> SearchWindowTest::openWindow()
{
    // The window takes the home that holds the index, the picture source for each drawing path,
    // and the icon size.
    auto window = std::make_unique<SearchWindow>(
        m_home,
        [this](const QString& path) {
            m_picturesAsked.append(path);
            return pictureFor(path);
        },
        IconSize);
    // The spy exists before showAndRefresh, so a refresh that ends at once is still caught and the
    // wait is skipped; otherwise the wait would block for its full timeout.
    QSignalSpy finished(window.get(), &SearchWindow::refreshFinished);
    window->showAndRefresh({m_top});
    // The refresh runs on its own thread: wait for its end.
    if (finished.isEmpty()) {
        // The wait's result is not checked; a refresh that did not finish shows up in the later
        // comparisons.
        finished.wait(20000);
    }
    return window;
}

void SearchWindowTest::typingNarrowsTheResults_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("names");
    QTest::addRow("name, best first") << u"gate"_s << QStringList {u"GATE-01.dwg"_s, u"GATE-02.dwg"_s};
    QTest::addRow("folder") << u"pumps"_s << QStringList {u"PUMP-01.dwg"_s};
    QTest::addRow("description, half-width kana") << u"ﾊﾞﾙﾌﾞ"_s << QStringList {u"CHECK-01.dwg"_s};
    QTest::addRow("description, hiragana") << u"ばるぶ"_s << QStringList {u"CHECK-01.dwg"_s};
    // Both words must match: "valve" matches every drawing in the valves folder, but only
    // GATE-01's description holds 50A.
    QTest::addRow("two words") << u"valve 50a"_s << QStringList {u"GATE-01.dwg"_s};
    QTest::addRow("full-width") << u"ＰＵＭＰ"_s << QStringList {u"PUMP-01.dwg"_s};
    QTest::addRow("nothing") << u"flange"_s << QStringList {};
}

void SearchWindowTest::typingNarrowsTheResults()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, names);
    auto window = openWindow();
    type(window->SearchEdit, typed);
    QCOMPARE(shownNames(*window), names);
    QCOMPARE(window->ResultList->count(), names.size());
    // With results the first row is current; with none there is no current row (-1).
    QCOMPARE(window->ResultList->currentRow(), names.isEmpty() ? -1 : 0);
    // The status line gives the found count against the 4 drawings indexed.
    QCOMPARE(window->StatusLabel->text(), texts::SearchFound.arg(names.size()).arg(4));
}

void SearchWindowTest::resultsShowPictureNameFolderAndDescription()
{
    auto window = openWindow();
    type(window->SearchEdit, u"gate-01"_s);
    QCOMPARE(window->ResultList->count(), 1);
    const QString path = QDir::toNativeSeparators(m_top + u"/valves/GATE-01.dwg"_s);
    // The row text is three lines: the name, the full native folder path (top plus sub-folder) and
    // the description.
    QCOMPARE(window->ResultList->item(0)->text(),
        u"GATE-01.dwg\n"_s + QDir::toNativeSeparators(m_top + u"/valves"_s) + u"\nGate valve 50A"_s);
    // The picture is asked for by the full native path of the drawing.
    QVERIFY(m_picturesAsked.contains(path));
    const QImage shown = window->ResultList->item(0)->icon().pixmap(IconSize).toImage();
    // The picture is one solid colour, so the icon's centre pixel must equal any pixel of it.
    QCOMPARE(shown.pixel(IconSize.width() / 2, IconSize.height() / 2), pictureFor(path).pixel(0, 0));
}

void SearchWindowTest::keyboardMovesAndChooses()
{
    auto window = openWindow();
    QSignalSpy chosen(window.get(), &SearchWindow::drawingChosen);
    type(window->SearchEdit, u"valves"_s);
    // All three match by their folder only.
    QCOMPARE(shownNames(*window), (QStringList {u"CHECK-01.dwg"_s, u"GATE-01.dwg"_s, u"GATE-02.dwg"_s}));
    QTest::keyClick(window->SearchEdit, Qt::Key_Down);
    QTest::keyClick(window->SearchEdit, Qt::Key_Down);
    QTest::keyClick(window->SearchEdit, Qt::Key_Up);
    // Arrow keys pressed in the edit move the list from row 0: down to 1, down to 2, up to 1,
    // which is GATE-01.
    QCOMPARE(window->ResultList->currentRow(), 1);
    QTest::keyClick(window->SearchEdit, Qt::Key_Return);
    QCOMPARE(chosen.size(), 1);
    // The signal's first argument carries the SearchHit in a QVariant.
    const auto hit = chosen.front().front().value<SearchHit>();
    QCOMPARE(hit.topFolder, m_top);
    QCOMPARE(hit.subFolder, u"valves"_s);
    QCOMPARE(hit.name, u"GATE-01.dwg"_s);
    // Typing on keeps the chosen drawing current while it still matches.
    type(window->SearchEdit, u" gate"_s);
    // " gate" narrows the list to GATE-01 and GATE-02; GATE-01 stays current, now at row 0.
    QCOMPARE(window->ResultList->currentRow(), 0);
}

void SearchWindowTest::doubleClickChooses()
{
    auto window = openWindow();
    QSignalSpy chosen(window.get(), &SearchWindow::drawingChosen);
    type(window->SearchEdit, u"dwg"_s);
    // Every name contains "dwg", so all four drawings match.
    QCOMPARE(window->ResultList->count(), 4);
    const QRect second = window->ResultList->visualItemRect(window->ResultList->item(2));
    // The single click makes the row at index 2 current; the double-click must then choose
    // results()[2].
    QTest::mouseClick(window->ResultList->viewport(), Qt::LeftButton, {}, second.center());
    QTest::mouseDClick(window->ResultList->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen.front().front().value<SearchHit>().name, window->results()[2].name);
}

// Rows share one height. The first result here is drawn in Japanese on all three lines, the
// others partly or wholly in Latin letters, whose line is shorter in many fonts; the Japanese
// description must still fit whole.
void SearchWindowTest::rowsHoldTheirThreeLinesInTheFontsDrawn()
{
    const QString folder = u"\u30D5\u30E9\u30F3\u30B8"_s; // フランジ
    const QString gateValve = u"\u4ED5\u5207\u30D0\u30EB\u30D6"_s; // 仕切バルブ
    write(folder + u"/FLANGE-02.dwg"_s);
    write(folder + u'/' + gateValve + u"50A.dwg"_s);
    // Two entries in legacy code page bytes: one for FLANGE-02 and one keyed by the Japanese
    // drawing's name.
    write(folder + u"/ZelkovaHint.txt"_s,
        "FLANGE-02,\"\x83\x74\x83\x89\x83\x93\x83\x57 10K 50A\"\r\n"
        "\x8E\x64\x90\xD8\x83\x6F\x83\x8B\x83\x75\x35\x30\x41,\"\x8E\x64\x90\xD8\x83\x6F\x83\x8B\x83\x75 "
        "50A\"\r\n");
    auto window = openWindow();
    type(window->SearchEdit, u"50a"_s);
    // "50a" matches FLANGE-02's and the Japanese drawing's descriptions and GATE-01's "Gate valve
    // 50A".
    QCOMPARE(window->ResultList->count(), 3);
    QCOMPARE(window->results().front().name, gateValve + u"50A.dwg"_s);
    QVERIFY(window->ResultList->item(0)->text().endsWith(u'\n' + gateValve + u" 50A"_s));
    const QFont font = window->ResultList->font();
    for (int row = 0; row < window->ResultList->count(); ++row) {
        const QListWidgetItem* item = window->ResultList->item(row);
        const int rowHeight = window->ResultList->visualItemRect(item).height();
        // Each row's height must cover all three lines as actually drawn, including fallback
        // fonts.
        const qreal needed = heightNeeded(item->text(), font);
        QVERIFY2(rowHeight >= needed,
            qPrintable(u"row %1: %2 px for %3 px of text"_s.arg(row).arg(rowHeight).arg(needed)));
    }
    // As painted: the ink of the first row's text reaches further down than two lines could, so
    // its third line, the description, is drawn (not left out after an ellipsis).
    const QRect first = window->ResultList->visualItemRect(window->ResultList->item(0));
    const QImage painted = window->ResultList->viewport()->grab(first).toImage();
    // The background is sampled two pixels in from the right edge, at mid height, where no text
    // reaches.
    const QRgb background = painted.pixel(painted.width() - 2, painted.height() / 2);
    int topInk = -1;
    int bottomInk = -1;
    for (int y = 0; y < painted.height(); ++y) {
        // Scanning starts past the icon plus a margin, so the picture is not taken for ink.
        for (int x = IconSize.width() + 8; x < painted.width() - 2; ++x) {
            if (painted.pixel(x, y) != background) {
                topInk = topInk < 0 ? y : topInk;
                bottomInk = y;
            }
        }
    }
    const QStringList lines = window->ResultList->item(0)->text().split(u'\n');
    // An ink span taller than the name and folder lines alone means the third line was painted.
    QVERIFY2(bottomInk - topInk + 1 > heightNeeded(lines[0] + u'\n' + lines[1], font),
        qPrintable(u"ink from %1 to %2 px"_s.arg(topInk).arg(bottomInk)));
}

void SearchWindowTest::escapeClosesAndThePlaceIsKept()
{
    auto window = openWindow();
    window->move(120, 130);
    window->resize(500, 420);
    QVERIFY(window->isVisible());
    // Escape hides the window, and the place is kept from this size and position.
    QTest::keyClick(window->SearchEdit, Qt::Key_Escape);
    QVERIFY(!window->isVisible());
    window.reset();
    auto again = openWindow();
    QCOMPARE(again->size(), QSize(500, 420));
    QCOMPARE(QPoint(again->x(), again->y()), QPoint(120, 130));

    // A place off the screen and too large (a screen removed since) comes back onto it.
    const QRect screen = again->screen()->availableGeometry();
    // Places the window right of and above the available area, and wider than it.
    again->move(screen.right() + 500, screen.top() - 900);
    again->resize(screen.width() + 300, 420);
    QTest::keyClick(again->SearchEdit, Qt::Key_Escape);
    again.reset();
    auto onScreen = openWindow();
    // The reopened window lies within the available area, and its height of 420 fitted, so it is
    // kept.
    QVERIFY2(screen.contains(QRect(onScreen->pos(), onScreen->size())),
        qPrintable(u"at %1,%2 %3 x %4"_s.arg(onScreen->x())
                       .arg(onScreen->y())
                       .arg(onScreen->width())
                       .arg(onScreen->height())));
    QCOMPARE(onScreen->height(), 420);
}

void SearchWindowTest::damagedIndexIsMadeAnew()
{
    const QString index = m_home + u'/' + QString::fromUtf16(IndexFileName);
    QFile file(index);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // 4096 identical bytes at the index's place, written before any window opens.
    file.write(QByteArray(4096, '\x5A'));
    file.close();
    auto window = openWindow();
    type(window->SearchEdit, u"gate"_s);
    // Both gates are found, so the refresh made the index anew instead of failing on the damaged
    // file.
    QCOMPARE(window->ResultList->count(), 2);
}

void SearchWindowTest::showingAgainRefreshesAgain_data()
{
    QTest::addColumn<bool>("closedFirst");
    QTest::addRow("shown again while open") << false;
    QTest::addRow("opened again after Escape") << true;
}

// Right after a refresh ends, showing the window again refreshes again: a drawing added in
// between is found, and the status line ends up without the indexing count.
void SearchWindowTest::showingAgainRefreshesAgain()
{
    QFETCH(bool, closedFirst);
    auto window = openWindow();
    QSignalSpy finished(window.get(), &SearchWindow::refreshFinished);
    for (int round = 0; round < 5; ++round) {
        // Each round adds one drawing, so after round r the library holds 4 + r + 1 drawings, e.g.
        // 5 in round 0 and 9 in round 4.
        const QString name = u"ADDED-"_s + QString::number(round);
        write(u"valves/"_s + name + u".dwg"_s);
        if (closedFirst) {
            QTest::keyClick(window->SearchEdit, Qt::Key_Escape);
            QVERIFY(!window->isVisible());
        }
        window->showAndRefresh({m_top});
        // Right after showAndRefresh the status line already shows indexing from zero.
        QVERIFY(window->StatusLabel->text().startsWith(texts::SearchIndexing.arg(0)));
        QVERIFY2(finished.wait(20000), qPrintable(u"round "_s + QString::number(round)));
        // Exactly one refresh per showing; the spy is cleared so the next round counts afresh.
        QCOMPARE(finished.size(), 1);
        finished.clear();
        window->SearchEdit->clear();
        type(window->SearchEdit, name);
        QCOMPARE(shownNames(*window), QStringList {name + u".dwg"_s});
        // The total is 5 + round, and the text carries no indexing count.
        QCOMPARE(window->StatusLabel->text(), texts::SearchFound.arg(1).arg(5 + round));
    }
}

} // namespace zelkova

// QTEST_MAIN creates the QApplication that the widgets need.
QTEST_MAIN(zelkova::SearchWindowTest)
#include "search_window_test.moc"
