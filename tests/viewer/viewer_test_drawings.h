#pragma once

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QMouseEvent>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

#include "tests/dxf/dxf_fixture.h"

// The small drawings and the mouse and wheel events of the viewer window's tests.
namespace zelkova::test::viewer {

constexpr QRgb Black = 0xFF000000;
constexpr QRgb Aqua = 0xFF00FFFF;
constexpr QRgb Red = 0xFFFF0000;
constexpr QRgb White = 0xFFFFFFFF;

inline QByteArray layerTable()
{
    // Stored unsorted: the list shows ARCS, EMPTY, OFF, TEXTS, WALL.
    return dxfLines({"0", "SECTION", "2", "TABLES", "0", "TABLE", "2", "LAYER", //
        "0", "LAYER", "2", "WALL", "70", "0", "62", "1", "6", "CONTINUOUS", //
        "0", "LAYER", "2", "ARCS", "70", "0", "62", "3", "6", "CONTINUOUS", //
        "0", "LAYER", "2", "TEXTS", "70", "0", "62", "5", "6", "CONTINUOUS", //
        "0", "LAYER", "2", "OFF", "70", "0", "62", "-2", "6", "CONTINUOUS", //
        "0", "LAYER", "2", "EMPTY", "70", "0", "62", "7", "6", "CONTINUOUS", //
        "0", "ENDTAB", "0", "ENDSEC"});
}

inline QByteArray header()
{
    return dxfLines({"0", "SECTION", "2", "HEADER", "9", "$ACADVER", "1", "AC1015", "0", "ENDSEC"});
}

// A drawing 200 wide and 100 high: two lines 100 apart, a circle, an arc, a text, and a line on
// a layer that is off.
inline QByteArray viewDrawing()
{
    return header() + layerTable()
        + entitiesSection(dxfLines({
            "0", "LINE", "8", "WALL", "10", "0", "20", "0", "11", "200", "21", "0", //
            "0", "LINE", "8", "WALL", "10", "0", "20", "100", "11", "200", "21", "100", //
            "0", "CIRCLE", "8", "WALL", "10", "50", "20", "50", "40", "25", //
            "0", "ARC", "8", "ARCS", "10", "150", "20", "50", "40", "20", "50", "0", "51", "180", //
            "0", "TEXT", "8", "TEXTS", "10", "100", "20", "20", "40", "5", "1", "ABC", //
            "0", "LINE", "8", "OFF", "10", "100", "20", "40", "11", "100", "21", "60", //
        }));
}

// count lines on layer WALL, enough for the reader's 50 progress steps.
inline QByteArray manyLines(int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i) {
        const QByteArray y = QByteArray::number(i);
        body += dxfLines(
            {"0", "LINE", "8", "WALL", "10", "0", "20", y.constData(), "11", "500", "21", y.constData()});
    }
    return header() + layerTable() + entitiesSection(body);
}

inline void sendMouse(QWidget* widget, QEvent::Type type, QPoint pos, Qt::MouseButton button,
    Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QMouseEvent event(type, QPointF(pos), QPointF(widget->mapToGlobal(pos)), button, buttons, modifiers);
    QApplication::sendEvent(widget, &event);
}

// A wheel event as the window system delivers it: one that a widget leaves goes on to its parent.
inline void sendWheel(QWidget* widget, QPoint pos, int angle)
{
    QWheelEvent event(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, angle),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(widget, &event);
}

// Whether every pixel is black, except the aqua frame when framed.
inline bool blackPicture(const QImage& picture, bool framed)
{
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool edge = x == 0 || y == 0 || x == picture.width() - 1 || y == picture.height() - 1;
            const QRgb expected = framed && edge ? Aqua : Black;
            if (picture.pixel(x, y) != expected) {
                return false;
            }
        }
    }
    return true;
}

inline int countPixels(const QImage& picture, QRgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            count += picture.pixel(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace zelkova::test::viewer
