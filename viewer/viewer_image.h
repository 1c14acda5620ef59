#pragma once

#include <QImage>
#include <QPoint>
#include <QWidget>

// The viewer's image control: shows its picture at the top left and reports the mouse in the
// picture's pixels. The window draws on the picture directly (cross-hair, rubber band, pick
// marks) and replaces it with each off-screen repaint. The picture has the screen's own pixels:
// under a display scale above 100 % it is larger than the control's size in Qt's units, and
// each of its pixels is shown as one pixel of the screen.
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

    // The size of a picture that covers the control: its size in the screen's pixels.
    QSize pictureSize() const;
    // The picture's pixel under a position in the control's own coordinates.
    QPoint picturePixel(QPointF position) const;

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
