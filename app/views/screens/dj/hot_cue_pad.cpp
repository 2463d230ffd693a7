/*
 * Draws a deck's hot-cue grid and turns taps on it into callbacks. HotCuePad holds the cue list
 * and an enabled flag. setValues rebuilds only when either of them changes. _rebuild replaces
 * every slot, in order, with one CuePad per cue, then an AddCuePad in the first free slot when
 * enabled, then numbered EmptyCueSlots for the rest, kCueColumns to a row. CuePad tells a tap from
 * a long press with a single-shot timer armed on press. The pads' callbacks pass their captured
 * cue to onJump or onRemove, and resizeEvent ties slot heights to the pad's width.
 */
#include "views/screens/dj/hot_cue_pad.h"

#include "util/format_utils.h"
#include "views/widgets/glyph_icon.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kCueColumns = 4;
constexpr int kCueGap = 4;
// Slot width over height; resizeEvent divides the slot width by this.
constexpr double kCueAspect = 1.6;

// A numbered empty slot.
class EmptyCueSlot : public QWidget {
public:
    EmptyCueSlot(int number, QWidget* parent) : QWidget(parent), _number(number) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Very low alphas give a faint outline and fill, so empty slots recede next to real cues.
        painter.setPen(QPen(QColor(255, 255, 255, 18), 1));
        painter.setBrush(QColor(255, 255, 255, 8));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.setPen(QColor(255, 255, 255, 50));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(_number));
    }

private:
    int _number;
};

}  // namespace

CuePad::CuePad(int number, CuePoint cue, std::function<void()> onTap, std::function<void()> onLongPress,
               QWidget* parent)
    : QWidget(parent), _number(number), _cue(std::move(cue)), _onTap(std::move(onTap)),
      _onLongPress(std::move(onLongPress))
{
    setCursor(Qt::PointingHandCursor);
    _hold.setSingleShot(true);
    _hold.setInterval(kLongPressMs);
    // The long press fires while the button is still held, as soon as the timer runs out, not at
    // release. _held then tells the coming release to do nothing.
    connect(&_hold, &QTimer::timeout, this, [this]() {
        _held = true;
        if (_onLongPress)
            _onLongPress();
    });
}

void CuePad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = colorFromArgb(_cue.color);
    QColor glow = color;
    glow.setAlpha(70);
    // The 1.5 inset keeps the 3-pixel glow stroke inside the widget's rectangle.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    painter.setPen(QPen(glow, 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box, 8, 8);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, color);
    // darker(166) divides the colour's brightness by 1.66, so the gradient fades to about 60%
    // toward the bottom-right.
    gradient.setColorAt(1, color.darker(166));
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawRoundedRect(box, 8, 8);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(15);
    painter.setFont(font);
    // The cue number sits at the bottom of the upper 60% of the box, and its time at the top of
    // the lower 40%.
    painter.drawText(QRectF(box.x(), box.y(), box.width(), box.height() * 0.6), Qt::AlignHCenter | Qt::AlignBottom,
                     QString::number(_number));
    font.setBold(false);
    font.setPixelSize(10);
    painter.setFont(font);
    painter.drawText(QRectF(box.x(), box.y() + box.height() * 0.6, box.width(), box.height() * 0.4),
                     Qt::AlignHCenter | Qt::AlignTop, FormatUtils::formatDuration(_cue.position));
}

void CuePad::mousePressEvent(QMouseEvent* event)
{
    // Each press clears the previous long-press mark and restarts the timer.
    _held = false;
    _hold.start();
    event->accept();
}

void CuePad::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (_held)
        return;
    // A release before kLongPressMs stops the timer, so the long press never fires.
    _hold.stop();
    // A release outside the pad is just a cancel: the timer is already stopped and no tap is sent.
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

AddCuePad::AddCuePad(QColor accent, std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), _accent(accent), _onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
}

void AddCuePad::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _accent;
    fill.setAlphaF(0.12F);
    QColor border = _accent;
    border.setAlphaF(0.5F);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const QPixmap plus = GlyphIcon::pixmap(GlyphIcon::Kind::plus, _accent, 20);
    // Integer division centres the 20-pixel plus, possibly one pixel off when the spare space is
    // odd.
    painter.drawPixmap((width() - 20) / 2, (height() - 20) / 2, plus);
}

void AddCuePad::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (_onTap && rect().contains(event->position().toPoint()))
        _onTap();
}

HotCuePad::HotCuePad(QColor accent, QWidget* parent) : QWidget(parent), _accent(accent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("CUES"), this);
    title->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px; font-weight: 700;"));
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("cueCount"));
    _count->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.5); font-size: 11px;"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(_count);
    column->addLayout(header);
    _grid = new QGridLayout;
    _grid->setSpacing(kCueGap);
    column->addLayout(_grid);
    _rebuild();
}

void HotCuePad::setCallbacks(std::function<void(const CuePoint&)> onJump, std::function<void(const CuePoint&)> onRemove,
                             std::function<void()> onAdd)
{
    _onJump = std::move(onJump);
    _onRemove = std::move(onRemove);
    _onAdd = std::move(onAdd);
}

void HotCuePad::setValues(std::vector<CuePoint> cues, bool enabled)
{
    // The constructor's _rebuild sets _built, so this comparison is valid from the very first
    // call.
    if (_built && cues == _cues && enabled == _enabled)
        return;
    _cues = std::move(cues);
    _enabled = enabled;
    _rebuild();
}

QString HotCuePad::countText() const
{
    return _count->text();
}

QWidget* HotCuePad::slotAt(int index) const
{
    // An index out of range gives nullptr rather than failing.
    return index >= 0 && index < static_cast<int>(_slots.size()) ? _slots[static_cast<std::size_t>(index)] : nullptr;
}

void HotCuePad::_rebuild()
{
    _built = true;
    // The text is the cue count, a slash, then kSlots. With three cues it starts "3/".
    _count->setText(QStringLiteral("%1/%2").arg(_cues.size()).arg(kSlots));
    for (QWidget* slot : _slots)
        slot->deleteLater();
    _slots.clear();
    const int cueCount = static_cast<int>(_cues.size());
    for (int i = 0; i < kSlots; ++i) {
        QWidget* slot = nullptr;
        if (i < cueCount) {
            // Each pad's lambdas hold a copy of its cue. They read _onJump and _onRemove only when
            // called, so callbacks set after the rebuild still apply.
            const CuePoint cue = _cues[static_cast<std::size_t>(i)];
            slot = new CuePad(
                i + 1, cue, [this, cue]() { if (_onJump) _onJump(cue); },
                [this, cue]() { if (_onRemove) _onRemove(cue); }, this);
        } else if (i == cueCount && _enabled) {
            slot = new AddCuePad(_accent, [this]() { if (_onAdd) _onAdd(); }, this);
        } else {
            slot = new EmptyCueSlot(i + 1, this);
        }
        slot->setObjectName(QStringLiteral("cueSlot%1").arg(i));
        // Row-major placement: with 4 columns, slot 5 goes to row 1, column 1.
        _grid->addWidget(slot, i / kCueColumns, i % kCueColumns);
        _slots.push_back(slot);
    }
    // Sizes the new slots from the current width at once, instead of waiting for the next resize.
    resizeEvent(nullptr);
}

// Slots keep 1.6 : 1 whatever the width.
void HotCuePad::resizeEvent(QResizeEvent*)
{
    // A width of 300 gives (300 - 3 × 4) / 4 = 72, and a height of 72 / 1.6 = 45. A width of 100
    // gives 22, then 13, which is raised to the 24 minimum.
    const int slotWidth = (width() - (kCueColumns - 1) * kCueGap) / kCueColumns;
    const int slotHeight = std::max(24, static_cast<int>(slotWidth / kCueAspect));
    for (QWidget* slot : _slots)
        slot->setFixedHeight(slotHeight);
}

}  // namespace vlm::app
