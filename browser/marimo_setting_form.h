#pragma once

#include <memory>

#include <QDialog>

#include "library/insertion_settings.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace Ui {
class TMarimoSettingForm;
}

// The insertion settings dialog: edits a copy of the main window's insertion settings and writes
// it back only when the user confirms with "更新".
namespace zelkova {

class TMarimoSettingForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarimoSettingForm)

public:
    explicit TMarimoSettingForm(QWidget* parent = nullptr);
    ~TMarimoSettingForm() override;

    // The whole command of the main window's "挿入設定 ...": lifts owner's stay-on-top state and
    // puts the dialog on top, copies settings in, shows the dialog modally and, when it is
    // confirmed, copies the controls back into settings; then restores both windows' states.
    // True when confirmed (the caller then sets its LISP load caption).
    bool editSettings(QWidget& owner, InsertionSettings& settings);

    // Sets the controls from settings, in the fixed order whose click handlers leave the enabled
    // states right.
    void copyIn(const InsertionSettings& settings);
    // The settings the controls hold.
    InsertionSettings copyOut() const;

    // The click handlers of the paired check boxes; each runs whenever its box's state changes,
    // by a click or from code.
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox7Click();
    void CheckBox8Click();

private:
    // The enabled states of the two functions' controls, by which function box is checked.
    void enableSelectedFunction();

    std::unique_ptr<Ui::TMarimoSettingForm> m_ui;
};

} // namespace zelkova
