#pragma once

#include <QComboBox>

namespace zelkova {

// A drop-down list that tells before its list opens.
class DropDownComboBox final : public QComboBox {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DropDownComboBox)

public:
    explicit DropDownComboBox(QWidget* parent = nullptr);
    // The least width of the opening list; the list is never narrower than the box.
    void setDropDownWidth(int width) { m_dropDownWidth = width; }
    int dropDownWidth() const { return m_dropDownWidth; }
    void showPopup() override;

signals:
    void dropDown();

private:
    int m_dropDownWidth = 0;
};

} // namespace zelkova
