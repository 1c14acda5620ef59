// The search window opened from the main window: its menu command and Ctrl+F, and a chosen
// result that brings the main window to the drawing's folder, page and cell, from where a
// double-click inserts it into a made-up CAD program (FakeWindowSystem).
#include <chrono>
#include <memory>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "browser/search/search_window.h"
#include "browser/zelkova_main_form.h"
#include "library/cad_inserter.h"
#include "library/insertion_texts.h"
#include "platform/text/text_file.h"
#include "tests/browser/main_form_cells.h"
#include "tests/cadlink/delivered_texts.h"
#include "tests/cadlink/fake_window_system.h"

using namespace Qt::Literals::StringLiterals;

namespace zelkova {

namespace {

using test::deliveredTexts;

QString native(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class MainFormSearchTest final : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QTemporaryDir> m_library;
    std::unique_ptr<test::FakeWindowSystem> m_windows;
    std::unique_ptr<TZelkovaMainForm> m_form;

    QString top(int k) const { return native(m_library->path() + u"/top"_s + QString::number(k)); }

    // Two top folders; the second holds a folder of 40 drawings (two pages) and another one.
    TZelkovaMainForm& open()
    {
        writeFile(top(1) + u"/a.dwg"_s, "a");
        for (int i = 0; i < 40; ++i) {
            writeFile(
                top(2) + u"/parts/bolts/b"_s + QString::number(i).rightJustified(2, u'0') + u".dwg"_s, "b");
        }
        writeFile(top(2) + u"/parts/bolts/ZelkovaHint.txt"_s, "B33,\"Hex bolt M12\"\r\n");
        writeFile(top(2) + u"/valves/gate.dwg"_s, "g");
        writeTextFile(m_home->path() + u"/ZelkovaTopDirs.txt"_s, {top(1), top(2)},
            TextFileFormat {TextEncoding::Utf8, true});
        m_form = std::make_unique<TZelkovaMainForm>();
        m_form->setCadInserter(std::make_unique<CadInserter>(*m_windows, [](std::chrono::milliseconds) {}));
        m_form->show();
        return *m_form;
    }

    // Opens the search window with Ctrl+F and waits for its index.
    SearchWindow* openSearch(TZelkovaMainForm& form)
    {
        // A window shortcut reaches the active window only.
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key_F, Qt::ControlModifier);
        auto* window = form.findChild<SearchWindow*>(u"SearchWindow"_s);
        if (window == nullptr) {
            return nullptr;
        }
        QSignalSpy finished(window, &SearchWindow::refreshFinished);
        if (finished.isEmpty()) {
            finished.wait(20000);
        }
        return window;
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_library = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid() && m_library->isValid());
        qputenv("ZELKOVA_HOME", QFile::encodeName(m_home->path()));
        m_windows = std::make_unique<test::FakeWindowSystem>();
    }

    void cleanup()
    {
        m_form.reset();
        m_windows.reset();
        m_library.reset();
        m_home.reset();
    }

    void menuCommandOpensTheSearchWindow()
    {
        TZelkovaMainForm& form = open();
        auto* command = form.findChild<QAction*>(u"LibrarySearch1"_s);
        QVERIFY(command != nullptr);
        QVERIFY(form.PopupMenu1->actions().contains(command));
        command->trigger();
        auto* window = form.findChild<SearchWindow*>(u"SearchWindow"_s);
        QVERIFY(window != nullptr);
        QVERIFY(window->isVisible());
        QCOMPARE(window->focusWidget(), window->SearchEdit);
    }

    void chosenResultLandsOnFolderPageAndCell()
    {
        m_windows->addTopLevel(u"BricsCAD V24", u"BricscadMainWindow");
        TZelkovaMainForm& form = open();
        QCOMPARE(form.ComboBox1->currentText(), top(1));
        SearchWindow* window = openSearch(form);
        QVERIFY(window != nullptr);
        QTest::keyClicks(window->SearchEdit, u"hex m12"_s);
        QCOMPARE(window->ResultList->count(), 1);
        QTest::keyClick(window->SearchEdit, Qt::Key_Return);

        // b33.dwg is file 33 of its folder: the second page, cell 3.
        QCOMPARE(form.ComboBox1->currentText(), top(2));
        QCOMPARE(form.ComboBox2->currentText(), native(u"parts/bolts"_s));
        QCOMPARE(form.ComboBox3->currentText(), u"b33.dwg"_s);
        QCOMPARE(form.Label1->text(), u"2 / 2"_s);
        QCOMPARE(test::image(form, 3)->hint(), u"b33.dwg"_s);
        QCOMPARE(test::panel(form, 3)->frameShape(), QFrame::NoFrame);

        // From there a double-click inserts it.
        test::moveOnto(test::image(form, 3));
        QTest::mouseDClick(test::image(form, 3), Qt::LeftButton, {}, test::image(form, 3)->rect().center());
        // The pointer leaves the cell, as the user's goes back to the search window: a window
        // system may report a pointer left over a cell again when the page changes under it,
        // which points at that cell's file (none on the next folder's first page).
        QTest::mouseMove(form.Label1);
        QTest::qWait(100);
        QCOMPARE(deliveredTexts(*m_windows),
            (QStringList {u"\x1B"_s,
                lispCallText(u"pqa_dxfIn_cut"_s, top(2) + native(u"/parts/bolts/b33.dwg"_s), true, true)
                    + u"\r"_s}));

        // Another result in the same top folder: the top folder is not scanned again.
        window->SearchEdit->clear();
        QTest::keyClicks(window->SearchEdit, u"gate"_s);
        QCOMPARE(window->ResultList->count(), 1);
        const QPoint first = window->ResultList->visualItemRect(window->ResultList->item(0)).center();
        QTest::mouseClick(window->ResultList->viewport(), Qt::LeftButton, {}, first);
        QTest::mouseDClick(window->ResultList->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(form.ComboBox2->currentText(), u"valves"_s);
        QCOMPARE(form.ComboBox3->currentText(), u"gate.dwg"_s);
        QCOMPARE(form.Label1->text(), u"1 / 1"_s);
    }
};

} // namespace zelkova

QTEST_MAIN(zelkova::MainFormSearchTest)
#include "main_form_search_test.moc"
