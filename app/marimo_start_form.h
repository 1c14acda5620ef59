#pragma once

#include <QWidget>

class QLabel;

namespace zelkova {

class ShapeWidget;

// The borderless splash window shown while the main window reads its folders.
class TMarimoStartForm final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMarimoStartForm)

public:
    explicit TMarimoStartForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr; ///< the program's name, set by the program start
    QLabel* Label2 = nullptr; ///< "データ読み込み中 ..."
    ShapeWidget* Shape1 = nullptr; ///< the coloured bar on the left
};

} // namespace zelkova
