/*
 * Builds the insertion settings dialog as a dialog of parent, with its Japanese title.
 */
#include "app/marimo_setting_form.h"

namespace zelkova {

TMarimoSettingForm::TMarimoSettingForm(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("挿入設定"));
}

TMarimoSettingForm::~TMarimoSettingForm() = default;

} // namespace zelkova
