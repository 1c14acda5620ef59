#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

namespace zelkova {

// The picture of one grid cell. Its hint holds the name of the file it shows (data, never shown
// as a tool tip); the picture is stretched to the widget.
class DwgCellImage final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DwgCellImage)

public:
    explicit DwgCellImage(QWidget* parent = nullptr);

    const QString& hint() const { return m_hint; }
    void setHint(const QString& hint) { m_hint = hint; }
    const QImage& picture() const { return m_picture; }
    void setPicture(const QImage& picture);

signals:
    void mouseMoved();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_hint;
    QImage m_picture;
};

// A black picture of size (at least one pixel), shown by a cell without a file.
QImage blackPicture(QSize size);

} // namespace zelkova
