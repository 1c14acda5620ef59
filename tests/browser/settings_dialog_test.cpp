// The insertion settings dialog driven with real clicks: the paired boxes, the enabled states, the
// copy in and out, and "更新" and "中止".
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "browser/marimo_setting_form.h"
#include "platform/widgets/stay_on_top.h"
#include "tests/support/modal_dialogs.h"

using namespace Qt::Literals::StringLiterals;
using zelkova::InsertionSettings;
using zelkova::TMarimoSettingForm;

namespace {

// The controls whose enabled state the handlers set.
const QStringList DependentControls = {u"CheckBox3"_s, u"CheckBox4"_s, u"CheckBox5"_s, u"CheckBox6"_s,
    u"CheckBox7"_s, u"CheckBox8"_s, u"Edit1"_s, u"Edit2"_s, u"Edit3"_s, u"Label1"_s};

// The check states of CheckBox1, CheckBox2, CheckBox7 and CheckBox8 as four digits.
QString pairStates(TMarimoSettingForm& dialog)
{
    // Builds one character per box, '1' when checked, in the order CheckBox1, CheckBox2,
    // CheckBox7, CheckBox8; for example "0101" means the LISP box and function 2 are checked and
    // the command box and function 1 are not.
    QString states;
    for (const QString& name : {u"CheckBox1"_s, u"CheckBox2"_s, u"CheckBox7"_s, u"CheckBox8"_s}) {
        states += dialog.findChild<QCheckBox*>(name)->isChecked() ? u'1' : u'0';
    }
    return states;
}

// Names come out in the order of DependentControls, not the order of the dialog's widgets, so each
// expected list in the data rows must follow that same order.
QStringList enabledControls(TMarimoSettingForm& dialog)
{
    QStringList enabled;
    for (const QString& name : DependentControls) {
        if (dialog.findChild<QWidget*>(name)->isEnabled()) {
            enabled.append(name);
        }
    }
    return enabled;
}

// Q_ASSERT is compiled out when QT_NO_DEBUG is defined, so in such builds a wrong name comes back
// as null here.
QCheckBox* box(TMarimoSettingForm& dialog, const QString& name)
{
    auto* found = dialog.findChild<QCheckBox*>(name);
    Q_ASSERT(found != nullptr);
    return found;
}

} // namespace

// Each private slot is a test function run by QTEST_MAIN; pairedBoxesAndEnabledStates_data
// supplies the rows that pairedBoxesAndEnabledStates runs once each.
class SettingsDialogTest : public QObject {
    Q_OBJECT

private slots:
    void designMatchesTheForm();
    void pairedBoxesAndEnabledStates_data();
    void pairedBoxesAndEnabledStates();
    void copyOutReadsEveryControl();
    void captionsFitWithoutOverlap();
    void updateWritesBackAndCancelLeavesEverything();
};

void SettingsDialogTest::designMatchesTheForm()
{
    TMarimoSettingForm dialog;
    QCOMPARE(dialog.windowTitle(), u"挿入設定"_s);
    QCOMPARE(dialog.size(), QSize(265, 231));
    // Each entry holds the object name, the caption or initial text, and the designed geometry in
    // dialog coordinates.
    const std::tuple<QString, QString, QRect> controls[] = {
        {u"CheckBox1"_s, u"コマンドを使用"_s, QRect(20, 16, 150, 17)},
        {u"CheckBox2"_s, u"LISP 関数を使用"_s, QRect(20, 39, 150, 17)},
        {u"Label1"_s, u"ファイル名"_s, QRect(29, 62, 55, 17)},
        {u"Edit3"_s, u"PRUNEZQ508.lsp"_s, QRect(87, 62, 157, 21)},
        {u"CheckBox7"_s, u"関数１"_s, QRect(29, 85, 55, 17)},
        {u"Edit1"_s, u"pqa_dxfin_exp"_s, QRect(87, 85, 157, 21)},
        {u"CheckBox3"_s, u"分解"_s, QRect(87, 108, 70, 17)},
        {u"CheckBox4"_s, u"パージ"_s, QRect(163, 108, 92, 17)},
        {u"CheckBox8"_s, u"関数２"_s, QRect(29, 133, 55, 17)},
        {u"Edit2"_s, u"pqa_dxfin_cut"_s, QRect(87, 131, 157, 21)},
        {u"CheckBox5"_s, u"線分カット"_s, QRect(87, 155, 70, 17)},
        {u"CheckBox6"_s, u"挿入繰り返し"_s, QRect(163, 155, 92, 17)},
        {u"Button1"_s, u"更新"_s, QRect(52, 198, 75, 25)},
        {u"Button2"_s, u"中止"_s, QRect(133, 198, 75, 25)},
    };
    for (const auto& [name, text, geometry] : controls) {
        QWidget* widget = dialog.findChild<QWidget*>(name);
        QVERIFY2(widget != nullptr, qPrintable(name));
        // Places and heights as designed; a check box may be wider where its caption needs it.
        QCOMPARE(widget->pos(), geometry.topLeft());
        QCOMPARE(widget->height(), geometry.height());
        // A width below the design fails for every control; a wider one passes on the next line
        // only for a check box.
        QVERIFY(widget->width() >= geometry.width());
        QVERIFY(widget->width() == geometry.width() || qobject_cast<QCheckBox*>(widget) != nullptr);
        // Read through the "text" property so the same line serves labels, line edits, check boxes
        // and push buttons.
        QString shown = widget->property("text").toString();
        QCOMPARE(shown, text);
    }
    QCOMPARE(dialog.findChild<QWidget*>(u"GroupBox1"_s)->geometry(), QRect(2, 1, 257, 184));
    // The design states, before the first opening copies the settings in.
    QCOMPARE(pairStates(dialog), u"0101"_s);
    QVERIFY(box(dialog, u"CheckBox3"_s)->isChecked() && !box(dialog, u"CheckBox3"_s)->isEnabled());
}

// The rightmost column of a check box's caption drawn without limit: the first column from the
// right that differs from the background.
static int captionInkRight(const QAbstractButton& box)
{
    // A copy of the box with the same caption, font and check state, made 400 pixels wide so the
    // caption is not clipped, is grabbed as an image.
    QCheckBox alone(box.text());
    alone.setFont(box.font());
    alone.setChecked(box.isChecked());
    alone.resize(400, box.height());
    const QImage picture = alone.grab().toImage();
    // The background is sampled at the far right column, halfway down, where the wide copy leaves
    // no caption.
    const QRgb background = picture.pixel(picture.width() - 1, picture.height() / 2);
    for (int x = picture.width() - 1; x >= 0; --x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (picture.pixel(x, y) != background) {
                return x;
            }
        }
    }
    // Returns -1 when no pixel differs, so an empty caption always passes the width check.
    return -1;
}

void SettingsDialogTest::captionsFitWithoutOverlap()
{
    TMarimoSettingForm dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QWidget* group = dialog.findChild<QWidget*>(u"GroupBox1"_s);
    const QList<QAbstractButton*> boxes = group->findChildren<QAbstractButton*>();
    // The design test lists eight check boxes on the group, so fewer found buttons means some are
    // missing or have another parent.
    QVERIFY(boxes.size() >= 8);
    for (const QAbstractButton* box : boxes) {
        // Every pixel of the caption lies inside the box's own width.
        QVERIFY2(captionInkRight(*box) < box->width(), qPrintable(box->text()));
        QVERIFY2(group->rect().contains(box->geometry()), qPrintable(box->text()));
        // Only direct children of the group are compared, labels and edits included, and the box
        // is skipped against itself.
        for (const QWidget* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(other == box || !box->geometry().intersects(other->geometry()),
                qPrintable(box->text() + u" / "_s + other->objectName()));
        }
    }
}

// Each row gives the three stored flags, the box to click (empty for no click), the expected
// pairStates digits and the expected enabled controls.
void SettingsDialogTest::pairedBoxesAndEnabledStates_data()
{
    QTest::addColumn<bool>("useLsp");
    QTest::addColumn<bool>("useFunc1");
    QTest::addColumn<bool>("useFunc2");
    QTest::addColumn<QString>("click");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("enabled");

    // The enabled controls when function 2 is chosen with LISP on: its arguments, both function
    // boxes, its name edit and the LISP file controls.
    const QStringList function2 = {
        u"CheckBox5"_s, u"CheckBox6"_s, u"CheckBox7"_s, u"CheckBox8"_s, u"Edit2"_s, u"Edit3"_s, u"Label1"_s};
    const QStringList function1 = {
        u"CheckBox3"_s, u"CheckBox4"_s, u"CheckBox7"_s, u"CheckBox8"_s, u"Edit1"_s, u"Edit3"_s, u"Label1"_s};
    // With the stored defaults LISP on and function 2 chosen, the LISP box and CheckBox8 are
    // checked, giving "0101".
    QTest::addRow("defaults") << true << false << true << QString() << u"0101"_s << function2;
    QTest::addRow("lisp off: all below disabled")
        << false << false << true << QString() << u"1001"_s << QStringList();
    QTest::addRow("check command") << true << false << true << u"CheckBox1"_s << u"1001"_s << QStringList();
    // Unchecking the LISP box keeps the chosen function's name and arguments enabled.
    QTest::addRow("uncheck lisp") << true << false << true << u"CheckBox2"_s << u"1001"_s
                                  << QStringList {u"CheckBox5"_s, u"CheckBox6"_s, u"Edit2"_s};
    QTest::addRow("check function 1") << true << false << true << u"CheckBox7"_s << u"0110"_s << function1;
    QTest::addRow("uncheck function 2") << true << false << true << u"CheckBox8"_s << u"0110"_s << function1;
    QTest::addRow("check function 2") << true << true << false << u"CheckBox8"_s << u"0101"_s << function2;
    QTest::addRow("uncheck command") << false << false << true << u"CheckBox1"_s << u"0101"_s << function2;
    QTest::addRow("check lisp") << false << false << true << u"CheckBox2"_s << u"0101"_s << function2;
    QTest::addRow("disabled function box ignores the click")
        << false << false << true << u"CheckBox7"_s << u"1001"_s << QStringList();
    // Both functions stored as chosen: the later box wins.
    QTest::addRow("both functions stored") << true << true << true << QString() << u"0101"_s << function2;
    QTest::addRow("function 1 stored") << true << true << false << QString() << u"0110"_s << function1;
    // Lisp off with function 1: setting the function box enables its controls after the command
    // box disabled everything, as the handlers run in that order.
    QTest::addRow("lisp off, function 1 stored") << false << true << false << QString() << u"1010"_s
                                                 << QStringList {u"CheckBox3"_s, u"CheckBox4"_s, u"Edit1"_s};
}

void SettingsDialogTest::pairedBoxesAndEnabledStates()
{
    QFETCH(bool, useLsp);
    QFETCH(bool, useFunc1);
    QFETCH(bool, useFunc2);
    QFETCH(QString, click);
    QFETCH(QString, states);
    QFETCH(QStringList, enabled);

    // The dialog is filled by copyIn before it is shown, so the states checked below are the ones
    // copyIn and any click leave behind.
    TMarimoSettingForm dialog;
    InsertionSettings settings;
    settings.useLspFlag = useLsp;
    settings.useFunc1Flag = useFunc1;
    settings.useFunc2Flag = useFunc2;
    dialog.copyIn(settings);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    if (!click.isEmpty()) {
        QCheckBox* target = box(dialog, click);
        // Clicking the centre sends a real press and release, so the dialog's handlers run as they
        // would for a user.
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }
    QCOMPARE(pairStates(dialog), states);
    QCOMPARE(enabledControls(dialog), enabled);
    const InsertionSettings out = dialog.copyOut();
    // Digit 1 is the LISP box, digit 2 function 1 and digit 3 function 2; digit 0, the command
    // box, has no flag of its own to compare.
    QCOMPARE(out.useLspFlag, states.at(1) == u'1');
    QCOMPARE(out.useFunc1Flag, states.at(2) == u'1');
    QCOMPARE(out.useFunc2Flag, states.at(3) == u'1');
}

// Mixes true and false across the flags so that a flag read from the wrong control shows up as a
// mismatch.
void SettingsDialogTest::copyOutReadsEveryControl()
{
    TMarimoSettingForm dialog;
    InsertionSettings in;
    in.lspName = u"/opt/lisp/my.lsp"_s;
    in.funcName1 = u"f1"_s;
    in.funcName2 = u"f2"_s;
    in.cutFlag = false;
    in.repeatFlag = true;
    in.expFlag = true;
    in.purgeFlag = false;
    in.useLspFlag = true;
    in.useFunc1Flag = true;
    in.useFunc2Flag = false;
    dialog.copyIn(in);
    // Read straight back without showing the dialog, so no handler or click runs between copyIn
    // and copyOut.
    const InsertionSettings out = dialog.copyOut();
    QCOMPARE(out.lspName, in.lspName);
    QCOMPARE(out.funcName1, in.funcName1);
    QCOMPARE(out.funcName2, in.funcName2);
    QCOMPARE(out.cutFlag, false);
    QCOMPARE(out.repeatFlag, true);
    QCOMPARE(out.expFlag, true);
    QCOMPARE(out.purgeFlag, false);
    QCOMPARE(out.useFunc1Flag, true);
    QCOMPARE(out.useFunc2Flag, false);
}

void SettingsDialogTest::updateWritesBackAndCancelLeavesEverything()
{
    QWidget owner;
    // The owner starts on top so the test can see editSettings move that state to the dialog while
    // it is open and hand it back afterwards.
    zelkova::setStayOnTop(owner, true);
    owner.show();
    TMarimoSettingForm dialog;

    // Cancel runs first and confirm second on the same dialog; settings is fresh on each pass, so
    // the cancelled pass must leave the defaults.
    for (const bool confirm : {false, true}) {
        InsertionSettings settings;
        bool checked = false;
        bool dialogOnTopAlone = false;
        // The lambda plays the user while the dialog is open: it records the stay-on-top states,
        // picks function 1, retypes the LISP file and presses 更新 or 中止.
        zelkova::test::whenModal(dialog, [&] {
            // While the dialog is open it is on top and the owner is not.
            dialogOnTopAlone
                = dialog.isVisible() && zelkova::isStayOnTop(dialog) && !zelkova::isStayOnTop(owner);
            QCheckBox* function1 = box(dialog, u"CheckBox7"_s);
            QTest::mouseClick(function1, Qt::LeftButton, {}, function1->rect().center());
            auto* lispFile = dialog.findChild<QLineEdit*>(u"Edit3"_s);
            // Cleared first because keyClicks inserts at the cursor and would otherwise add to the
            // existing file name.
            lispFile->clear();
            QTest::keyClicks(lispFile, u"/lisp/new.lsp"_s);
            auto* button = dialog.findChild<QPushButton*>(confirm ? u"Button1"_s : u"Button2"_s);
            QTest::mouseClick(button, Qt::LeftButton);
            // Set last, so it shows the whole lambda ran before the dialog closed.
            checked = true;
        });
        // True only when 更新 was pressed, as confirm is true only for Button1.
        QCOMPARE(dialog.editSettings(owner, settings), confirm);
        QVERIFY(checked);
        QVERIFY(dialogOnTopAlone);
        QVERIFY(zelkova::isStayOnTop(owner));
        QVERIFY(!zelkova::isStayOnTop(dialog));
        if (confirm) {
            QCOMPARE(settings.lspName, u"/lisp/new.lsp"_s);
            QVERIFY(settings.useFunc1Flag);
            QVERIFY(!settings.useFunc2Flag);
        } else {
            // On cancel the edits are dropped: the name stays the default and the flags keep the
            // default function 2 choice.
            QCOMPARE(settings.lspName, InsertionSettings().lspName);
            QVERIFY(!settings.useFunc1Flag);
            QVERIFY(settings.useFunc2Flag);
        }
    }
}

// QTEST_MAIN creates the application and runs every private slot; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(SettingsDialogTest)
#include "settings_dialog_test.moc"
