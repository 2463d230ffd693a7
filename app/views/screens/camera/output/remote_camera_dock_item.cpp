/*
 * Paints one card of the camera dock: icon, camera name with a check when active, node name,
 * subtitle, status chip and a warning glyph for an external stream without an address. setValues
 * stores the tap action on every call but restyles only when the values change. The first values
 * set the look at once. Later ones animate from the look on screen to the new target for
 * kAnimationMs, with an out-cubic curve. _targetLook derives colour, frame, fill, frame width and
 * opacity from the flags. paintEvent draws from the interpolated _shown look and the values.
 */
#include "views/screens/camera/output/remote_camera_dock_item.h"

#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/output/output_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/plain_tool_tip.h"
#include "views/widgets/isolated_text.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace vlm::app {

namespace {

constexpr int kDockPadding = 10;

QColor mixColours(const QColor& from, const QColor& to, double progress)
{
    // Each channel, alpha included, is mixed linearly. Example: black to white at progress 0.5
    // gives grey 0.5, 0.5, 0.5.
    auto blend = [progress](double a, double b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(float(blend(from.redF(), to.redF())), float(blend(from.greenF(), to.greenF())),
                            float(blend(from.blueF(), to.blueF())), float(blend(from.alphaF(), to.alphaF())));
}

}  // namespace

RemoteCameraDockItem::RemoteCameraDockItem(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    _animation.setDuration(kAnimationMs);
    _animation.setStartValue(0.0);
    _animation.setEndValue(1.0);
    _animation.setEasingCurve(QEasingCurve::OutCubic);
    // Each step recomputes the target from the current values and interpolates from the look saved
    // in _from.
    connect(&_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        const double progress = value.toDouble();
        const Look target = _targetLook();
        _shown.colour = mixColours(_from.colour, target.colour, progress);
        _shown.frame = mixColours(_from.frame, target.frame, progress);
        _shown.fill = mixColours(_from.fill, target.fill, progress);
        // Example: going from frame width 1.0 to 1.5, progress 0.5 draws 1.25.
        _shown.frameWidth = _from.frameWidth + (target.frameWidth - _from.frameWidth) * progress;
        _shown.opacity = _from.opacity + (target.opacity - _from.opacity) * progress;
        update();
    });
}

void RemoteCameraDockItem::setValues(Values values, std::function<void()> onTap)
{
    // The action is replaced even for equal values, because each rebuild of the dock passes a new
    // one.
    _onTap = std::move(onTap);
    // Before the first look, any values go through.
    if (_hasLook && values == _values)
        return;
    _values = std::move(values);
    setToolTip(plainToolTip(isolatedText(_values.nodeName) + QStringLiteral(" - ") + isolatedText(_values.cameraName)));
    if (!_hasLook) {
        _shown = _targetLook();
        _hasLook = true;
        update();
        return;
    }
    // Stopping and restarting from _shown lets a change in mid-animation continue from the colours
    // on screen instead of jumping.
    _animation.stop();
    _from = _shown;
    _animation.start();
}

QColor RemoteCameraDockItem::itemColour() const
{
    // Priority: program first, then preview or selection, then the muted colour.
    if (_values.isOnProgram)
        return QColor::fromRgba(CameraPalette::kLive);
    if (_values.isPreviewing || _values.isSelected)
        return QColor::fromRgba(CameraPalette::kAccent);
    return QColor::fromRgba(CameraPalette::kMuted);
}

RemoteCameraDockItem::Look RemoteCameraDockItem::_targetLook() const
{
    Look look;
    look.colour = itemColour();
    // A highlighted card gets its colour as a tinted frame and fill. The frame is 1.5 wide when
    // selected and 1.0 otherwise.
    if (_values.isSelected || _values.isOnProgram || _values.isPreviewing) {
        look.frame = CameraPalette::tint(look.colour.rgba(), 0.55);
        look.fill = CameraPalette::tint(look.colour.rgba(), 0.10);
        look.frameWidth = _values.isSelected ? 1.5 : 1.0;
    } else {
        look.frame = QColor::fromRgba(CameraPalette::kFaintBorder);
        look.fill = Qt::white;
        look.frameWidth = 1.0;
    }
    // An unselectable card draws at half opacity. Its action from the dock is empty, so a tap does
    // nothing.
    look.opacity = _values.canSelect ? 1.0 : 0.5;
    return look;
}

QString RemoteCameraDockItem::chipText() const
{
    // Program comes before preview, selected and active. None of them gives an empty text, and
    // then no chip is drawn.
    if (_values.isOnProgram)
        return OutputTexts::program();
    if (_values.isPreviewing)
        return OutputTexts::preview();
    if (_values.isSelected)
        return OutputTexts::selectedOutput();
    if (_values.isActive)
        return OutputTexts::active();
    return {};
}

void RemoteCameraDockItem::tap()
{
    // The action publishes a state that rebuilds the dock, which gives this item a new action
    // or deletes it: the copy keeps the running action alive, and nothing of the item is used
    // after it.
    if (const std::function<void()> onTap = _onTap)
        onTap();
}

void RemoteCameraDockItem::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a release inside the card taps, so dragging off the card cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        tap();
}

QRectF RemoteCameraDockItem::_warningBox() const
{
    // A 16-pixel square near the bottom right. Example: a 160 by 110 card puts it at x 134, y 82.
    return {double(width() - kDockPadding - 16), double(height() - kDockPadding - 18), 16, 16};
}

bool RemoteCameraDockItem::event(QEvent* event)
{
    // Only over the warning glyph; anywhere else the normal tooltip with the names shows.
    if (event->type() == QEvent::ToolTip && _values.lacksUrl) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (_warningBox().contains(help->pos())) {
            QToolTip::showText(help->globalPos(), OutputTexts::noStreamUrl(), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void RemoteCameraDockItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(_shown.opacity);
    // The rectangle is inset by half the pen width so the stroke stays inside the widget.
    const double inset = _shown.frameWidth / 2;
    painter.setPen(QPen(_shown.frame, _shown.frameWidth));
    painter.setBrush(_shown.fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), 12, 12);

    const int textLeft = kDockPadding;
    const int textWidth = width() - 2 * kDockPadding;
    GlyphIcon::paint(painter, _values.isDeviceCamera ? GlyphIcon::Kind::videocam : GlyphIcon::Kind::sensors,
                     _shown.colour, QRectF(textLeft, kDockPadding, 20, 20));
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    painter.setFont(bold);
    painter.setPen(QColor::fromRgba(CameraPalette::kDark));
    const int nameLeft = textLeft + 26;
    // 20 pixels are kept for the check glyph whenever the camera is active.
    const int checkRoom = _values.isActive ? 20 : 0;
    painter.drawText(QRect(nameLeft, kDockPadding, textWidth - 26 - checkRoom, 20), Qt::AlignVCenter | Qt::AlignLeft,
                     boldMetrics.elidedText(_values.cameraName, Qt::ElideRight, textWidth - 26 - checkRoom));
    if (_values.isActive)
        GlyphIcon::paint(painter, GlyphIcon::Kind::check, _shown.colour,
                         QRectF(width() - kDockPadding - 16, kDockPadding + 2, 16, 16));

    QFont small = font();
    small.setPointSizeF(font().pointSizeF() * 0.85);
    const QFontMetrics smallMetrics(small);
    painter.setFont(small);
    // The small lines start below the 20-pixel name row, 4 pixels under it.
    int y = kDockPadding + 24;
    painter.setPen(QColor::fromRgba(CameraPalette::kDark));
    painter.drawText(QRect(textLeft, y, textWidth, smallMetrics.height()), Qt::AlignLeft,
                     smallMetrics.elidedText(_values.nodeName, Qt::ElideRight, textWidth));
    y += smallMetrics.height() + 2;
    painter.setPen(QColor::fromRgba(CameraPalette::kMuted));
    painter.drawText(QRect(textLeft, y, textWidth, smallMetrics.height()), Qt::AlignLeft,
                     smallMetrics.elidedText(_values.subtitle, Qt::ElideRight, textWidth));

    const QString chip = chipText();
    const int chipHeight = smallMetrics.height() + 6;
    if (!chip.isEmpty()) {
        // The chip takes its colour from the values, not from _shown, so it changes at once while
        // the card still animates.
        const QColor chipColour = _values.isOnProgram   ? QColor::fromRgba(CameraPalette::kLive)
                                  : _values.isPreviewing || _values.isSelected ? QColor::fromRgba(CameraPalette::kAccent)
                                                                               : QColor::fromRgba(CameraPalette::kMuted);
        // Text width plus 16, capped 24 short of the text width. The chip then ends 8 pixels
        // before the warning glyph.
        const int chipWidth = std::min(textWidth - 24, smallMetrics.horizontalAdvance(chip) + 16);
        const QRectF chipBox(textLeft, height() - kDockPadding - chipHeight, chipWidth, chipHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(CameraPalette::tint(chipColour.rgba(), 0.14));
        // A radius of half the height gives a pill shape.
        painter.drawRoundedRect(chipBox, chipHeight / 2.0, chipHeight / 2.0);
        painter.setPen(chipColour);
        painter.drawText(chipBox, Qt::AlignCenter, smallMetrics.elidedText(chip, Qt::ElideRight, chipWidth - 8));
    }
    if (_values.lacksUrl)
        GlyphIcon::paint(painter, GlyphIcon::Kind::warning, QColor::fromRgba(CameraPalette::kWarning), _warningBox());
}

}  // namespace vlm::app
