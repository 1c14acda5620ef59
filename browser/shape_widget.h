#pragma once

#include <QColor>
#include <QWidget>

namespace zelkova {

// A plain rectangle filled with a brush colour and outlined with a pen colour.
class ShapeWidget final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShapeWidget)

public:
    explicit ShapeWidget(QWidget* parent = nullptr);

    QColor brushColor() const { return m_brush; }
    void setBrushColor(const QColor& color);
    QColor penColor() const { return m_pen; }
    void setPenColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_brush = Qt::white;
    QColor m_pen = Qt::black;
};

} // namespace zelkova
