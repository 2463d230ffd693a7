#include "views/widgets/qr_code_view.h"

#include <QPainter>
#include <qrcodegen.hpp>

#include <cmath>

namespace vlm::app {

namespace {

QImage modulesOf(const QString& text)
{
    if (text.isEmpty())
        return {};
    const QByteArray utf8 = text.toUtf8();
    try {
        // No boost of the correction level: L stays L, and the version stays the smallest.
        const qrcodegen::QrCode code = qrcodegen::QrCode::encodeSegments(
            qrcodegen::QrSegment::makeSegments(utf8.constData()), qrcodegen::QrCode::Ecc::LOW,
            qrcodegen::QrCode::MIN_VERSION, qrcodegen::QrCode::MAX_VERSION, -1, false);
        const int size = code.getSize();
        QImage modules(size, size, QImage::Format_RGB32);
        for (int y = 0; y < size; ++y) {
            auto* row = reinterpret_cast<QRgb*>(modules.scanLine(y));
            for (int x = 0; x < size; ++x)
                row[x] = code.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
        }
        return modules;
    } catch (const qrcodegen::data_too_long&) {
        return {};
    }
}

}  // namespace

QrCodeView::QrCodeView(int side, QWidget* parent) : QWidget(parent), _side(side)
{
    setFixedSize(side, side);
    setAccessibleName(QStringLiteral("qr code"));
}

void QrCodeView::setText(const QString& text)
{
    if (text == _text)
        return;
    _text = text;
    _modules = modulesOf(text);
    update();
}

QSize QrCodeView::sizeHint() const
{
    return {_side, _side};
}

void QrCodeView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (_modules.isNull())
        return;
    // The scale this painting reaches device pixels with: a render into an image of another
    // ratio than the screen's shows here, not in the widget's own ratio.
    const qreal ratio = std::max<qreal>(1.0, painter.deviceTransform().m11());
    const int boxPixels = static_cast<int>(std::floor(_side * ratio));
    const int count = _modules.width();
    const int modulePixels = std::max(1, boxPixels / count);
    const int symbolPixels = modulePixels * count;
    // Scaled in device pixels by a whole factor, then placed on a device pixel.
    QImage symbol = _modules.scaled(symbolPixels, symbolPixels, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    symbol.setDevicePixelRatio(ratio);
    const int offset = (boxPixels - symbolPixels) / 2;
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QPointF(offset / ratio, offset / ratio), symbol);
}

}  // namespace vlm::app
