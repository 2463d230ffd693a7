/*
 * Grabs the primary screen, draws it centred with black bars onto a kept RGB32 surface, and
 * unpacks that surface into R, G, B, A bytes. The surface is remade only when the requested size
 * changes, and every failure returns before the buffer is touched.
 */
#include "screen_capturer.h"

#include "capture_fit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace vlm {

bool ScreenCapturer::capture(int width, int height, std::vector<std::uint8_t>& buffer)
{
    if (width <= 0 || height <= 0)
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return false;

    // The old surface is freed before the new one is made, so both are never held at once.
    if (_surface.isNull() || _surface.width() != width || _surface.height() != height) {
        release();
        _surface = QImage(width, height, QImage::Format_RGB32);
        if (_surface.isNull())
            return false;
        ++_surfacesMade;
    }

    // Window 0 is the root window, clipped by the platform to this screen's rectangle, which need
    // not start at the origin of the whole desktop.
    const QImage display = screen->grabWindow(0).toImage();
    if (display.isNull())
        return false;

    const CaptureFit fit = fitDisplay(display.width(), display.height(), width, height);
    // The black fill gives the bars when the display's aspect differs from the picture's.
    _surface.fill(Qt::black);
    {
        QPainter painter(&_surface);
        painter.drawImage(QPoint(fit.left, fit.top),
                          display.scaled(fit.width, fit.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }

    // Computed in size_t, so width x height x 4 cannot overflow int; this is the first write to
    // the buffer, after every check.
    buffer.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4U);
    std::uint8_t* out = buffer.data();
    for (int row = 0; row < height; ++row) {
        // An RGB32 scan line is one 0xffRRGGBB word per pixel, read here as QRgb values.
        const auto* pixels = reinterpret_cast<const QRgb*>(_surface.constScanLine(row));
        for (int column = 0; column < width; ++column) {
            const QRgb pixel = pixels[column];
            out[0] = static_cast<std::uint8_t>(qRed(pixel));
            out[1] = static_cast<std::uint8_t>(qGreen(pixel));
            out[2] = static_cast<std::uint8_t>(qBlue(pixel));
            out[3] = 255;
            out += 4;
        }
    }
    return true;
}

void ScreenCapturer::release()
{
    _surface = QImage();
}

}  // namespace vlm
