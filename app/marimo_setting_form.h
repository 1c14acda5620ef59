#pragma once

#include <QDialog>

// The insertion settings dialog: edits a copy of the main window's insertion settings.
namespace zelkova {

class TMarimoSettingForm final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarimoSettingForm)

public:
    explicit TMarimoSettingForm(QWidget* parent = nullptr);
    ~TMarimoSettingForm() override;
};

} // namespace zelkova
