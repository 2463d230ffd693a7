/*
 * Paints a light rounded box, then either the busy mark for an empty message or the message in up
 * to three centred lines. QTextLayout finds the line breaks; the first two lines are taken as laid
 * out and the third takes the rest of the message elided to one line. The collected lines are then
 * drawn as one block centred vertically.
 */
#include "views/screens/camera/output/stream_message_box.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/camera_card_painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>

namespace vlm::app {

namespace {

constexpr qreal kMessageBoxRadius = 8;
constexpr int kMessageBoxLines = 3;

}  // namespace

StreamMessageBox::StreamMessageBox(QString message, QWidget* parent) : QWidget(parent), _message(std::move(message)) {}

void StreamMessageBox::setMessage(QString message)
{
    if (message == _message)
        return;
    _message = std::move(message);
    update();
}

void StreamMessageBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kMessageBoxRadius, kMessageBoxRadius);
    painter.fillPath(box, QColor::fromRgba(CameraPalette::kLightFill));
    const QColor muted = QColor::fromRgba(CameraPalette::kMuted);
    if (_message.isEmpty()) {
        CameraCardPainting::paintBusyMark(painter, rect());
        return;
    }
    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.9);
    const QFontMetrics metrics(small);
    // At least 1 px, so the layout still gets a positive line width in a zero-width widget.
    const int textWidth = std::max(1, width() - 24);
    QTextLayout layout(_message, small);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(textWidth);
        // Once two lines are kept, the third holds everything from its start elided to one line,
        // so text longer than three lines ends with "…".
        if (lines.size() == kMessageBoxLines - 1) {
            lines.append(metrics.elidedText(_message.mid(line.textStart()), Qt::ElideRight, textWidth));
            break;
        }
        // Trimmed so spaces left at a wrap point do not shift the centred line.
        lines.append(_message.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    painter.setFont(small);
    painter.setPen(muted);
    // Three 15 px lines in a 100 px box give 45 px, drawn from y 27.
    const int total = int(lines.size()) * metrics.height();
    int y = (height() - total) / 2;
    for (const QString& line : lines) {
        painter.drawText(QRect(12, y, textWidth, metrics.height()), Qt::AlignCenter, line);
        y += metrics.height();
    }
}

}  // namespace vlm::app
