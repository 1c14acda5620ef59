// The main window at its edges: long texts, odd dates, settings and lists edited by hand, files
// and folders that cannot be read or written, long drop-down lists.
#include <filesystem>
#include <fstream>
#include <memory>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLockFile>
#include <QScreen>
#include <QScrollBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "browser/zelkova_main_form.h"
#include "library/folder_scan.h"
#include "library/library_rules.h"
#include "platform/text/ini_file.h"
#include "platform/text/text_file.h"
#include "tests/browser/main_form_cells.h"
#include "tests/browser/main_form_home.h"
#ifndef _WIN32
#include "tests/library/deep_folder_chain.h"
#endif
#include "tests/support/recording_message_boxes.h"
#include "tests/support/test_data.h"

using namespace Qt::Literals::StringLiterals;

namespace zelkova {

namespace {

using test::image;
using test::moveOnto;

QString native(const QString& path)
{
    // Paths that the form shows or stores are compared in native separator form.
    return QDir::toNativeSeparators(path);
}

// A file named like a drawing; its preview cannot be read, which the grid shows as a cross.
void makeDrawing(const QString& path)
{
    // Parent folders are made first, so one call sets up a nested drawing.
    QDir().mkpath(QFileInfo(path).absolutePath());
    test::writeFileBytes(path, "not a drawing");
}

QString settingsPath(const QString& home)
{
    // The settings file lives in home and is named after the test executable's base name, with
    // .ini.
    return home + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + u".ini"_s;
}

} // namespace

// MainFormHome supplies the temporary home and library, and open and close for the form; init and
// cleanup wrap every test in setUp and tearDown.
class MainFormEdgeTest final : public QObject, private test::MainFormHome {
    Q_OBJECT
private slots:
    // A fixed style keeps popup sizes and places from depending on the platform's style.
    void initTestCase() { QApplication::setStyle(u"Fusion"_s); }

    void init() { QVERIFY(setUp()); }

    void cleanup() { tearDown(); }

    void statusLineShowsTheStartOfALongText()
    {
        const QString folder = library() + u"/long"_s;
        makeDrawing(folder + u"/a.dwg"_s);
        makeDrawing(folder + u"/b.dwg"_s);
        // About 309 characters: Start, sixty repeats of "word ", then end.
        const QString description = u"Start "_s + QString(u"word "_s).repeated(60) + u"end"_s;
        QVERIFY(writeTextFile(folder + u"/ZelkovaHint.txt"_s, {u"A,\""_s + description + u'"'},
            TextFileFormat {TextEncoding::Utf8, false}));
        // b.dwg is renamed to 120 b's, so cell 1 shows a long name after its date.
        QVERIFY(QFile::rename(folder + u"/b.dwg"_s, folder + u'/' + QString(u'b').repeated(120) + u".dwg"_s));
        TZelkovaMainForm& form = open({folder});
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));

        // A long description, and a date line before a long name: both begin at the left edge.
        for (const int cell : {0, 1}) {
            moveOnto(image(form, cell));
            QVERIFY(form.Edit1->text().size() > 100);
            // The cursor sits at the start, and its rectangle lies within 10 pixels of the left
            // edge, so the line is not scrolled to its end.
            QCOMPARE(form.Edit1->cursorPosition(), 0);
            QVERIFY2(form.Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10,
                qPrintable(form.Edit1->text()));
        }
        // The text left over is cell 1's, which begins with the bracketed date.
        QVERIFY(form.Edit1->text().startsWith(u'['));
    }

    void dateAfter2262IsShown()
    {
#ifdef _WIN32
        QSKIP("under Wine a modification time past 2262 reads back as the present");
#else
        const QString folder = library() + u"/dates"_s;
        makeDrawing(folder + u"/a.dwg"_s);
        makeDrawing(folder + u"/b.dwg"_s);
        // 2300-06-01, beyond what 64-bit nanoseconds since 1970 can hold.
        QFile drawing(folder + u"/b.dwg"_s);
        QVERIFY(drawing.open(QIODevice::ReadWrite));
        QVERIFY(drawing.setFileTime(
            QDateTime(QDate(2300, 6, 1), QTime(0, 0), Qt::UTC), QFileDevice::FileModificationTime));
        drawing.close();
        TZelkovaMainForm& form = open({folder});
        moveOnto(image(form, 0));
        QVERIFY(form.Edit1->text().endsWith(u"] a.dwg"_s));
        moveOnto(image(form, 1));
        QVERIFY2(form.Edit1->text().startsWith(u"[2300"_s), qPrintable(form.Edit1->text()));
        QVERIFY(form.Edit1->text().endsWith(u"] b.dwg"_s));
#endif
    }

    void storedWindowPlaceIsKeptUsable()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window size the form is designed for, before display scaling.
        const QSize design = QSize(274, 316);
        struct Case {
            int width, height, left, top;
        };
        // One stored size far too large at the origin, and one far too small and far off-screen.
        for (const Case& c : {Case {16384, 16384, 0, 0}, Case {1, 1, -30000, 30000}}) {
            QVERIFY(writeTextFile(settingsPath(home()),
                {u"[Form]"_s, u"Width="_s + QString::number(c.width),
                    u"Height="_s + QString::number(c.height), u"Left="_s + QString::number(c.left),
                    u"Top="_s + QString::number(c.top)},
                TextFileFormat {TextEncoding::Utf8, false}));
            TZelkovaMainForm& form = open();
            // Scaled design size; at a display scale of 150 this is 411 x 474.
            const QSize least = design * form.displayScale() / 100;
            QVERIFY2(form.width() >= least.width() && form.height() >= least.height(),
                qPrintable(QString::number(form.width())));
            QVERIFY(form.width() <= screen.width() && form.height() <= screen.height());
            QVERIFY(screen.contains(QRect(form.pos(), form.size())));
            const QRect shown(form.pos(), form.size());
            // Closing writes the settings back, which are read below.
            close();
            // What is stored again is the usable place.
            const auto ini = IniFile::load(settingsPath(home()));
            QVERIFY(ini.hasValue());
            // The stored width and left edge equal what was shown, not the values written before.
            QCOMPARE(ini->readInteger(u"Form", u"Width", 0), shown.width());
            QCOMPARE(ini->readInteger(u"Form", u"Left", -1), shown.left());
        }
    }

    void unreadableFolderListKeepsTheStoredSelection()
    {
        const QString stored = native(library() + u"/chosen"_s);
        QVERIFY(writeTextFile(settingsPath(home()), {u"[DWG]"_s, u"topDir="_s + stored},
            TextFileFormat {TextEncoding::Utf8, false}));
        // A folder in place of the list: it exists but cannot be read.
        QVERIFY(QDir().mkpath(home() + u"/ZelkovaTopDirs.txt"_s));
        TZelkovaMainForm& form = open();
        // With no readable list, home is offered as the top folder.
        QCOMPARE(form.ComboBox1->currentText(), native(home()));
        close();
        const auto ini = IniFile::load(settingsPath(home()));
        QVERIFY(ini.hasValue());
        // The stored choice survives closing; the home fallback does not overwrite it.
        QCOMPARE(ini->readString(u"DWG", u"topDir", QString()), stored);
    }

    void scanSkipsWhatItCannotReadAndSaysSo()
    {
#ifdef _WIN32
        QSKIP("the unreadable folder is made by steps relative to open folders, a POSIX facility");
#else
        const QString top = library() + u"/top"_s;
        QVERIFY(QDir().mkpath(top + u"/a"_s));
        // A chain of 17 folders under a, which the scan cannot read; b, c and d each hold one
        // drawing.
        const test::DeepFolderChain chain(QFile::encodeName(top + u"/a"_s).toStdString(), 17);
        QVERIFY(chain.complete());
        for (const QString& sibling : {u"b"_s, u"c"_s, u"d"_s}) {
            makeDrawing(top + u'/' + sibling + u"/part.dwg"_s);
        }
        TZelkovaMainForm& form = open({top});
        QCOMPARE(form.ComboBox2->count(), 3);
        // Only b, c and d are listed, and the status line counts the one skipped folder.
        QCOMPARE(form.Edit1->text(), u"読み込めないフォルダ 1 個を飛ばしました。"_s);
        close();
#endif
    }

    void latestTopFolderChoiceWinsOverARunningScan()
    {
        const QString a = library() + u"/a"_s;
        const QString b = library() + u"/b"_s;
        makeDrawing(a + u"/a1/x.dwg"_s);
        makeDrawing(a + u"/a2/x.dwg"_s);
        makeDrawing(b + u"/b1/y.dwg"_s);
        TZelkovaMainForm& form = open({a, b});
        QCOMPARE(form.ComboBox1->currentText(), native(a));
        // The user chooses b while the scan of a answers events.
        QTimer::singleShot(0, &form, [&form] {
            form.ComboBox1->setCurrentIndex(1);
            emit form.ComboBox1->activated(1);
        });
        form.ComboBox1->setCurrentIndex(0);
        emit form.ComboBox1->activated(0);
        // When the first activation returns, b's choice and listing have won over the scan of a.
        QCOMPARE(form.ComboBox1->currentText(), native(b));
        QStringList subFolders;
        for (int i = 0; i < form.ComboBox2->count(); ++i) {
            subFolders.append(form.ComboBox2->itemText(i));
        }
        QCOMPARE(subFolders, QStringList {u"b1"_s});
        QCOMPARE(form.ComboBox3->currentText(), u"y.dwg"_s);
        QCOMPARE(form.listedFolder(), native(b + u"/b1/"_s));
    }

    void descriptionFileThatCannotBeWrittenIsReported()
    {
        const QString folder = library() + u"/hints"_s;
        makeDrawing(folder + u"/a.dwg"_s);
        // A folder where the description file would go.
        QVERIFY(QDir().mkpath(folder + u"/ZelkovaHint.txt"_s));
        TZelkovaMainForm& form = open({folder});
        RecordingMessageBoxes boxes;
        form.N8->trigger();
        QCOMPARE(boxes.requests.size(), 2u); // the skeleton question, then the failure
        const MessageRequest& report = boxes.requests[1];
        QCOMPARE(report.icon, MessageIcon::Warning);
        QVERIFY2(report.text.startsWith(
                     u"説明ファイルを書き込めません。\n"_s + native(folder + u"/ZelkovaHint.txt"_s)),
            qPrintable(report.text));
        // The failure leaves the folder in place rather than replacing it.
        QVERIFY(QFileInfo(folder + u"/ZelkovaHint.txt"_s).isDir());
    }

    void settingsThatCannotBeWrittenAreReported()
    {
#ifdef _WIN32
        QSKIP("Windows keeps the program's folder while the run's lock file in it is open");
#else
        TZelkovaMainForm& form = open();
        QCOMPARE(form.ComboBox1->currentText(), native(home()));
        // The program's folder vanishes (an unplugged stick, a removed share) before the exit.
        QVERIFY(QDir(home()).removeRecursively());
        RecordingMessageBoxes boxes;
        close();
        QVERIFY(!boxes.requests.empty());
        QStringList reported;
        for (const MessageRequest& request : boxes.requests) {
            QCOMPARE(request.icon, MessageIcon::Warning);
            QVERIFY(request.text.startsWith(u"設定を保存できません。\n"_s));
            // The second line of each report holds the path that could not be written.
            reported.append(request.text.section(u'\n', 1, 1));
        }
        QVERIFY(reported.contains(native(settingsPath(home()))));
        QVERIFY(reported.contains(native(home() + u"/ZelkovaTopDirs.txt"_s)));
#endif
    }

    void workFoldersOfEndedRunsAreRemovedAtStart()
    {
        // Names in the form of this program's work folders; the user folders below only resemble
        // them and must stay.
        const QStringList ours
            = {u"dxf-0123456789abcdef"_s, u"zelkova-convert-AbC123"_s, u"zelkova-input-x1Y2z3"_s};
        const QStringList users = {u"dxf-notes"_s, u"zelkova-convert-keep-me"_s};
        const auto makeFolders = [this](const QStringList& names) {
            for (const QString& name : names) {
                makeDrawing(home() + u'/' + name + u"/inside.dwg"_s);
            }
        };
        const auto present = [this](const QStringList& names) {
            QStringList found;
            for (const QString& name : names) {
                if (QFileInfo::exists(home() + u'/' + name)) {
                    found.append(name);
                }
            }
            return found;
        };
        makeFolders(ours + users);
        // A folder outside reached by a link named like ours is not followed.
        const QString outside = library() + u"/outside"_s;
        makeDrawing(outside + u"/kept.dwg"_s);
        // A link named like a work folder that points outside home; removal must not reach
        // kept.dwg through it.
        QVERIFY(QFile::link(outside, home() + u"/dxf-fedcba9876543210"_s));
        {
            // Another run lives: nothing is removed.
            QLockFile other(home() + u"/zelkova-run-other.lock"_s);
            // A stale time of 0 with tryLock(0) takes the lock at once and holds it for this
            // block, so another run counts as alive.
            other.setStaleLockTime(0);
            QVERIFY(other.tryLock(0));
            open();
            close();
            QCOMPARE(present(ours), ours);
        }
        // A run that died left its lock: it counts for nothing. The host is named as QLockFile
        // names it, which on Windows is the computer name.
#ifdef Q_OS_WIN
        const QString host = qEnvironmentVariable("COMPUTERNAME");
#else
        const QString host = QSysInfo::machineHostName();
#endif
        // Written in QLockFile's layout of process, application name and host, naming this
        // application and host, which start-up treats as stale.
        test::writeFileBytes(home() + u"/zelkova-run-dead.lock"_s,
            "4194303\n" + QCoreApplication::applicationName().toUtf8() + '\n' + host.toUtf8() + '\n');
        open();
        // With only the stale lock left, every work folder goes, along with the stale lock itself.
        QCOMPARE(present(ours), QStringList());
        QCOMPARE(present(users), users);
        QVERIFY(QFileInfo::exists(outside + u"/kept.dwg"_s));
        QVERIFY(!QFileInfo::exists(home() + u"/zelkova-run-dead.lock"_s));
    }

    void descriptionFileStaysStableWithNamesThatCannotBeKeys()
    {
#ifdef _WIN32
        QSKIP("Windows file names hold neither line breaks nor bytes that are not characters");
#else
        const QString folder = library() + u"/names"_s;
        makeDrawing(folder + u"/ok.dwg"_s);
        const std::filesystem::path native = nativePathOf(folder);
        // One name with a line break and one with bytes that are not UTF-8.
        for (const char* name : {"line\nbreak.dwg", "bad\xff\x93.dwg"}) {
            std::ofstream(native / name) << "x";
        }
        TZelkovaMainForm& form = open({folder});
        QCOMPARE(form.ComboBox3->count(), 3);
        RecordingMessageBoxes boxes;
        // true is a program that exits at once, so the description command's editor ends without
        // showing anything.
        qputenv("ZELKOVA_EDITOR", "true");
        const QString hintFile = folder + u"/ZelkovaHint.txt"_s;
        form.N8->trigger();
        const QByteArray first = test::readFileBytes(hintFile);
        // Only ok.dwg gets a line, keyed OK with an empty description and a CRLF ending.
        QCOMPARE(first, QByteArray("OK,\r\n"));
        QCOMPARE(form.Edit1->text(),
            u"説明ファイルに書けない名前 (改行や文字でないバイトを含む) のファイル 2 個を除きました。"_s);
        // Running the command twice more leaves the file byte for byte the same.
        for (int run = 0; run < 2; ++run) {
            form.N8->trigger();
            QCOMPARE(test::readFileBytes(hintFile), first);
        }
#endif
    }

    void descriptionCommandInAFolderThatIsNotUtf8SaysWhy()
    {
#ifdef _WIN32
        QSKIP("Windows folder names are UTF-16: none holds bytes that are not characters");
#else
        const QString top = library() + u"/top"_s;
        QVERIFY(QDir().mkpath(top));
        // A folder name with a byte that is not UTF-8, made through std::filesystem.
        const std::filesystem::path folder = nativePathOf(top) / "bad\xff";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "a.dwg") << "x";
        TZelkovaMainForm& form = open({top});
        QCOMPARE(form.ComboBox3->currentText(), u"a.dwg"_s);
        RecordingMessageBoxes boxes;
        form.N8->trigger();
        QCOMPARE(boxes.requests.size(), 1u);
        // The path in the report shows the undecodable byte as U+FFFD.
        QCOMPARE(boxes.requests[0].text,
            u"説明ファイルを書き込めません。\n"_s + native(top) + u"/bad\uFFFD/ZelkovaHint.txt\n"_s
                + u"フォルダ名に文字として読めないバイトが含まれています。"_s);
#endif
    }

    void dropDownListShowsSixteenRowsWithAScrollBar()
    {
        TZelkovaMainForm& form = open();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList items;
        // Forty items, sub00 to sub39, more than the list shows at once.
        for (int i = 0; i < 40; ++i) {
            items.append(u"sub"_s + QString::number(i).rightJustified(2, u'0'));
        }
        form.ComboBox2->clear();
        form.ComboBox2->addItems(items);
        form.ComboBox2->setCurrentIndex(0);
        form.ComboBox2->showPopup();
        QAbstractItemView* view = form.ComboBox2->view();
        QTRY_VERIFY(view->isVisible());
        QVERIFY(view->verticalScrollBar()->isVisible());
        // The row at the bottom of the viewport is row 15, so sixteen rows show and the rest need
        // the scroll bar.
        const QModelIndex lastShown = view->indexAt(QPoint(5, view->viewport()->height() - 2));
        QVERIFY(lastShown.isValid());
        QCOMPARE(lastShown.row(), 15);
        // The list drops below its box.
        QVERIFY(
            view->window()->y() >= form.ComboBox2->mapToGlobal(QPoint(0, form.ComboBox2->height() / 2)).y());
        form.ComboBox2->hidePopup();
    }

    void wideListIsRightAlignedWithItsBox()
    {
        TZelkovaMainForm& form = open();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The form is moved to 40 pixels from the screen's right edge, so a wide popup would
        // overrun it if it were left-aligned.
        form.move(screen.right() - form.width() - 40, form.y());
        const QFontMetrics metrics(form.ComboBox1->font());
        QString wide = u"w"_s;
        // Grows the text until it is at least half the screen wide.
        while (metrics.horizontalAdvance(wide) < screen.width() / 2) {
            wide += u"w"_s;
        }
        form.ComboBox1->addItem(wide);
        form.ComboBox1->showPopup();
        QWidget* popup = form.ComboBox1->view()->window();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(popup->width() > metrics.horizontalAdvance(wide));
        const int boxRight = form.ComboBox1->mapToGlobal(QPoint(form.ComboBox1->width(), 0)).x();
        // The popup's right edge lines up with the box's right edge; this is retried until the
        // popup settles.
        QTRY_COMPARE(popup->x() + popup->width(), boxRight);
        form.ComboBox1->hidePopup();
    }
};

} // namespace zelkova

QTEST_MAIN(zelkova::MainFormEdgeTest)
#include "main_form_edge_test.moc"
