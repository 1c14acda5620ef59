/*
 * Builds Format_RGB32 test pictures and reads them back as ScreenColor values through pixelAt, so
 * each counting helper compares colours in the same form as the code under test. The scanning
 * helpers walk rows from the top and each row from the left, visiting every pixel once.
 */
#include "tests/render/pixel_helpers.h"

namespace zelkova::test {

QImage filledImage(int width, int height, ScreenColor color)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(redOf(color), greenOf(color), blueOf(color)));
    return image;
}

QImage gradientImage(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Each channel is masked to 8 bits, so it wraps instead of saturating; pixel (3, 2),
            // for example, gets red 21, green 10 and blue 6.
            image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, (x * y) & 0xFF));
        }
    }
    return image;
}

ScreenColor pixelAt(const QImage& image, int x, int y)
{
    const QRgb rgb = image.pixel(x, y);
    return makeScreenColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

int differingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    // Only a's width and height are scanned, and b is read at the same coordinates, so b must be
    // at least as large as a.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += pixelAt(a, x, y) != pixelAt(b, x, y) ? 1 : 0;
        }
    }
    return count;
}

int countNot(const QImage& image, ScreenColor background)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += pixelAt(image, x, y) != background ? 1 : 0;
        }
    }
    return count;
}

QRect boundsOfNot(const QImage& image, ScreenColor background)
{
    // A default QRect is null, and uniting a null rectangle with another gives the other, so the
    // first hit sets the bounds; with no hit the result stays null.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (pixelAt(image, x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

QString asciiArt(const QImage& image, ScreenColor background)
{
    QString art;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            art += pixelAt(image, x, y) != background ? QLatin1Char('#') : QLatin1Char('.');
        }
        // Each row ends with a newline, so the text has one line per image row.
        art += QLatin1Char('\n');
    }
    return art;
}

} // namespace zelkova::test
