/*
 * Runs the insertion settings dialog: editSettings copies a settings value into the controls with
 * copyIn, shows the dialog modally and, when it is accepted, reads the controls back with copyOut.
 * Check boxes 1 and 2, and 7 and 8, work as two exclusive pairs. Each of these four boxes has a
 * toggled handler that sets its partner to the opposite state. The handlers of 2, 7 and 8 then
 * call enableSelectedFunction, which enables only the chosen function's controls. Since toggled
 * also fires for changes made from code, the order of copyIn's setChecked calls decides the final
 * states.
 */
#include "browser/marimo_setting_form.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>

#include "platform/widgets/stay_on_top.h"
#include "ui_marimo_setting_form.h"

namespace zelkova {

using namespace Qt::Literals::StringLiterals;

namespace {

// Sets every widget in the list to the same enabled state; each pointer is dereferenced, so none
// may be null.
void setAllEnabled(std::initializer_list<QWidget*> widgets, bool enabled)
{
    for (QWidget* widget : widgets) {
        widget->setEnabled(enabled);
    }
}

} // namespace

TMarimoSettingForm::TMarimoSettingForm(QWidget* parent)
    : QDialog(parent)
    , m_ui(std::make_unique<Ui::TMarimoSettingForm>())
{
    // setupUi must come first: everything below reaches the check boxes, edits and buttons it
    // creates.
    m_ui->setupUi(this);
    QFont tahoma(u"Tahoma"_s);
    tahoma.setPixelSize(11);
    // Set after setupUi, the dialog font passes to every child that has no font of its own.
    setFont(tahoma);
    // The design widths fit Tahoma; a Japanese caption drawn with a CJK font needs more
    // ("線分カット" was cut off by the box to its right). Each check box takes the width its
    // caption needs, up to the next control on its row and the edge of its group.
    for (QCheckBox* box : findChildren<QCheckBox*>()) {
        const QWidget* group = box->parentWidget();
        // Room starts as the distance from the box's left edge to the right edge of its group's
        // contents: in a group whose contents end at 199, a box at x 10 gets 200 - 10 = 190
        // pixels.
        int room = group->contentsRect().right() + 1 - box->x();
        for (const QWidget* other : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Two widgets share a row when their vertical spans overlap; spans that only touch,
            // one ending where the other starts, do not count.
            const bool sameRow
                = other->y() < box->y() + box->height() && box->y() < other->y() + other->height();
            // Only siblings that start to the right of the box limit it, and the nearest of them
            // sets the room.
            if (other != box && sameRow && other->x() > box->x()) {
                room = std::min(room, other->x() - box->x());
            }
        }
        // A box never shrinks, and it grows towards its size hint only as far as the room allows:
        // with width 80, hint 120 and room 100 it becomes 100 wide.
        box->resize(std::max(box->width(), std::min(box->sizeHint().width(), room)), box->height());
    }
    // A dialog border: a title and a close button, no resizing.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
        | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // File and function names are Latin text: the input method starts off but stays at hand.
    for (QLineEdit* edit : {m_ui->Edit1, m_ui->Edit2, m_ui->Edit3}) {
        edit->setInputMethodHints(Qt::ImhPreferLatin);
    }
    // toggled runs on every change of state, by a click or from code, as the handlers need.
    connect(m_ui->CheckBox1, &QCheckBox::toggled, this, &TMarimoSettingForm::CheckBox1Click);
    connect(m_ui->CheckBox2, &QCheckBox::toggled, this, &TMarimoSettingForm::CheckBox2Click);
    connect(m_ui->CheckBox7, &QCheckBox::toggled, this, &TMarimoSettingForm::CheckBox7Click);
    connect(m_ui->CheckBox8, &QCheckBox::toggled, this, &TMarimoSettingForm::CheckBox8Click);
    // editSettings reads the controls back only after Button1's accept; Button2's reject leaves
    // the caller's settings untouched.
    connect(m_ui->Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_ui->Button2, &QPushButton::clicked, this, &QDialog::reject);
}

TMarimoSettingForm::~TMarimoSettingForm() = default;

void TMarimoSettingForm::CheckBox1Click()
{
    m_ui->CheckBox2->setChecked(!m_ui->CheckBox1->isChecked());
    // The disabling comes after box 2 is unchecked. Unchecking box 2 runs CheckBox2Click, whose
    // enableSelectedFunction would otherwise leave one function's controls enabled.
    if (m_ui->CheckBox1->isChecked()) {
        setAllEnabled({m_ui->CheckBox3, m_ui->CheckBox4, m_ui->CheckBox5, m_ui->CheckBox6, m_ui->CheckBox7,
                          m_ui->CheckBox8, m_ui->Edit1, m_ui->Edit2, m_ui->Edit3, m_ui->Label1},
            false);
    }
}

void TMarimoSettingForm::CheckBox2Click()
{
    m_ui->CheckBox1->setChecked(!m_ui->CheckBox2->isChecked());
    if (m_ui->CheckBox2->isChecked()) {
        // Checking box 2 enables the function choice, the label and Edit3; enableSelectedFunction
        // then picks which function's own controls are live.
        setAllEnabled({m_ui->CheckBox7, m_ui->CheckBox8, m_ui->Label1, m_ui->Edit3}, true);
    }
    enableSelectedFunction();
}

void TMarimoSettingForm::CheckBox7Click()
{
    // Checking box 7 unchecks box 8, whose handler runs and calls enableSelectedFunction first.
    // The call that follows here sees the same states and gives the same result.
    m_ui->CheckBox8->setChecked(!m_ui->CheckBox7->isChecked());
    enableSelectedFunction();
}

void TMarimoSettingForm::CheckBox8Click()
{
    m_ui->CheckBox7->setChecked(!m_ui->CheckBox8->isChecked());
    enableSelectedFunction();
}

// When box 7 is checked, CheckBox3, CheckBox4 and Edit1 are enabled and the other function's three
// controls disabled; box 8 does the reverse. With neither box checked, nothing changes.
void TMarimoSettingForm::enableSelectedFunction()
{
    if (m_ui->CheckBox7->isChecked()) {
        setAllEnabled({m_ui->CheckBox3, m_ui->CheckBox4, m_ui->Edit1}, true);
        setAllEnabled({m_ui->CheckBox5, m_ui->CheckBox6, m_ui->Edit2}, false);
    }
    if (m_ui->CheckBox8->isChecked()) {
        setAllEnabled({m_ui->CheckBox5, m_ui->CheckBox6, m_ui->Edit2}, true);
        setAllEnabled({m_ui->CheckBox3, m_ui->CheckBox4, m_ui->Edit1}, false);
    }
}

// Each setChecked of 7 or 8 flips its partner through the handlers, so the later of the two wins.
// With both flags true, box 8 ends checked and box 7 unchecked. Boxes 3 to 6 and the edits have no
// handlers here, so their order does not matter.
void TMarimoSettingForm::copyIn(const InsertionSettings& settings)
{
    m_ui->CheckBox1->setChecked(!settings.useLspFlag);
    m_ui->CheckBox2->setChecked(settings.useLspFlag);
    m_ui->CheckBox7->setChecked(settings.useFunc1Flag);
    m_ui->CheckBox8->setChecked(settings.useFunc2Flag);
    m_ui->CheckBox3->setChecked(settings.expFlag);
    m_ui->CheckBox4->setChecked(settings.purgeFlag);
    m_ui->CheckBox5->setChecked(settings.cutFlag);
    m_ui->CheckBox6->setChecked(settings.repeatFlag);
    m_ui->Edit1->setText(settings.funcName1);
    m_ui->Edit2->setText(settings.funcName2);
    m_ui->Edit3->setText(settings.lspName);
}

InsertionSettings TMarimoSettingForm::copyOut() const
{
    InsertionSettings settings;
    // Only box 2 is read for useLspFlag; the handlers keep box 1 at its opposite.
    settings.useLspFlag = m_ui->CheckBox2->isChecked();
    settings.useFunc1Flag = m_ui->CheckBox7->isChecked();
    settings.useFunc2Flag = m_ui->CheckBox8->isChecked();
    settings.expFlag = m_ui->CheckBox3->isChecked();
    settings.purgeFlag = m_ui->CheckBox4->isChecked();
    settings.cutFlag = m_ui->CheckBox5->isChecked();
    settings.repeatFlag = m_ui->CheckBox6->isChecked();
    settings.funcName1 = m_ui->Edit1->text();
    settings.funcName2 = m_ui->Edit2->text();
    settings.lspName = m_ui->Edit3->text();
    return settings;
}

bool TMarimoSettingForm::editSettings(QWidget& owner, InsertionSettings& settings)
{
    bool confirmed = false;
    {
        // The block bounds ownerLifted, so the owner's state is restored when the block ends,
        // after the dialog has dropped its own stay-on-top.
        const StayOnTopLifted ownerLifted(owner);
        setStayOnTop(*this, true);
        // Pending events, the window-state changes among them, are handled before the controls are
        // filled and the dialog is shown.
        QApplication::processEvents();
        copyIn(settings);
        // The whole frame, title bar included, is centred on the primary screen's available area;
        // with no primary screen the dialog keeps its place.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        confirmed = exec() == QDialog::Accepted;
        if (confirmed) {
            // On cancel, settings is left exactly as the caller passed it.
            settings = copyOut();
        }
        setStayOnTop(*this, false);
    }
    // Processing events once more lets the restored window states take effect before the caller
    // goes on.
    QApplication::processEvents();
    return confirmed;
}

} // namespace zelkova
