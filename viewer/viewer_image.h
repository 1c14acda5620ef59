#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// The viewer's image control: shows its picture at the top left and reports the mouse in its
// own pixels. The window draws on the picture directly (cross-hair, rubber band, pick marks)
// and replaces it with each off-screen repaint.
namespace zelkova {

class ViewerImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ViewerImage)

public:
    explicit ViewerImage(QWidget* parent = nullptr);
    ~ViewerImage() override;

    // The picture to draw on; call update() or repaint() after drawing.
    QImage& picture() { return m_picture; }
    const QImage& picture() const { return m_picture; }
    // Replaces the picture and schedules its painting.
    void setPicture(QImage picture);

signals:
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseMoved(Qt::KeyboardModifiers modifiers, QPoint position);
    void mouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint position);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_picture;
};

} // namespace zelkova
