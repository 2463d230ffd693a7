/*
 * Builds the mixer card and the active-deck picker. MixerStrip lays out two DeckBadges, a caption
 * with a BeatMatchHint, a crossfader slider over a gradient bar, and a "tap to center" label.
 * setValues pushes the crossfade and tempos into them, and the slider, the centre label and the
 * event filter report changes through one onChanged callback. A flag set during programmatic
 * slider updates keeps those from being echoed back as user changes. ActiveDeckPicker holds two
 * ActivePill labels; taps only report 0 or 1, and the shown selection changes only through
 * setActiveDeck.
 */
#include "views/screens/dj/mixer_strip.h"

#include "theme/view_style.h"
#include "views/screens/dj/dj_colors.h"
#include "views/screens/dj/dj_texts.h"
#include "views/widgets/glyph_icon.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace vlm::app {

namespace {

constexpr int kDeckBadgeSize = 44;

// Clamps to [0, 1] because callers pass computed values such as 0.2 + 0.5 × level.
QColor mixerAlpha(QColor color, double value)
{
    color.setAlphaF(static_cast<float>(std::clamp(value, 0.0, 1.0)));
    return color;
}

// The 8 px bar from deck A's accent to deck B's, under the crossfader's thumb.
class CrossfadeBar : public QWidget {
public:
    explicit CrossfadeBar(QWidget* parent) : QWidget(parent) { setFixedHeight(8); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(0, 0, width(), 0);
        gradient.setColorAt(0, DjColors::deckA());
        gradient.setColorAt(1, DjColors::deckB());
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        // A radius of 4 on an 8 px bar rounds the ends fully.
        painter.drawRoundedRect(rect(), 4, 4);
    }
};

// One "Active" pill: filled with its accent when selected, transparent when not.
class ActivePill : public QLabel {
public:
    ActivePill(const QString& label, const QColor& accent, QWidget* parent) : QLabel(label, parent), _accent(accent)
    {
        setAlignment(Qt::AlignCenter);
        setMinimumHeight(34);
        setCursor(Qt::PointingHandCursor);
    }

    // The stylesheet sets only the text colour and weight; the filled background is drawn in
    // paintEvent.
    void setSelected(bool selected)
    {
        _selected = selected;
        setStyleSheet(selected ? QStringLiteral("color: white; font-weight: 700;")
                               : QStringLiteral("color: rgba(255,255,255,0.45); font-weight: 600;"));
        update();
    }

    std::function<void()> onTap;

protected:
    // The callback runs only when the release is still inside the pill, so dragging off cancels a
    // tap.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onTap && rect().contains(event->position().toPoint()))
            onTap();
    }

    // Accepting the press is needed for the release to be delivered to this label.
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }

    void paintEvent(QPaintEvent* event) override
    {
        if (_selected) {
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            // An accent layer at 30 % shifted down by 1 px shows under the gradient as a thin
            // lower edge.
            painter.setBrush(mixerAlpha(_accent, 0.3));
            painter.drawRoundedRect(QRectF(rect()).adjusted(0, 1, 0, 0), 12, 12);
            QLinearGradient gradient(0, 0, width(), 0);
            gradient.setColorAt(0, _accent);
            gradient.setColorAt(1, _accent.darker(130));
            painter.setBrush(gradient);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), 11, 11);
        }
        // The label text is painted last so it sits above the filled background.
        QLabel::paintEvent(event);
    }

private:
    QColor _accent;
    bool _selected = false;
};

}  // namespace

DeckBadge::DeckBadge(QString letter, QColor accent, QWidget* parent)
    : QWidget(parent), _letter(std::move(letter)), _accent(accent)
{
    auto* column = new QVBoxLayout(this);
    // The top margin of 44 + 10 px pushes the BPM label below the circle, which is painted from y
    // = 4 to 48.
    column->setContentsMargins(0, kDeckBadgeSize + 10, 0, 0);
    _bpm = new QLabel(this);
    _bpm->setObjectName(QStringLiteral("badgeBpm"));
    _bpm->setAlignment(Qt::AlignHCenter);
    _bpm->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px;"));
    column->addWidget(_bpm);
    setFixedWidth(kDeckBadgeSize + 16);
    // _level starts at −1, so this first call differs from it and sets the level to 0.
    setValues(0.0, 0.0);
}

void DeckBadge::setValues(double level, double bpm)
{
    // The BPM text is set on every call; only the level check can skip the repaint.
    _bpm->setText(DjTexts::badgeBpm(bpm));
    if (level == _level)
        return;
    _level = level;
    update();
}

QString DeckBadge::bpmText() const
{
    return _bpm->text();
}

void DeckBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle((width() - kDeckBadgeSize) / 2.0, 4, kDeckBadgeSize, kDeckBadgeSize);
    // The glow ring appears only when the deck has more than half the crossfader; at level 1 it is
    // 5 px wide at 35 % alpha.
    if (_level > 0.5) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(mixerAlpha(_accent, 0.35 * _level));
        painter.drawEllipse(circle.adjusted(-5, -5, 5, 5));
    }
    QLinearGradient fill(circle.topLeft(), circle.bottomLeft());
    // Alpha grows with the level: at level 0 the fill runs 0.2 to 0.1 with a 0.5 border, at level
    // 1 it runs 0.7 to 0.5 with a 0.9 border.
    fill.setColorAt(0, mixerAlpha(_accent, 0.2 + 0.5 * _level));
    fill.setColorAt(1, mixerAlpha(_accent, 0.1 + 0.4 * _level));
    painter.setPen(QPen(mixerAlpha(_accent, 0.5 + 0.4 * _level), 1.5));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(18);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(circle, Qt::AlignCenter, _letter);
}

BeatMatchHint::BeatMatchHint(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _icon = new QLabel(this);
    _text = new QLabel(this);
    _text->setObjectName(QStringLiteral("beatMatch"));
    row->addStretch();
    row->addWidget(_icon);
    row->addWidget(_text);
    row->addStretch();
}

void BeatMatchHint::setValues(double bpmA, double bpmB)
{
    const bool matched = DjTexts::isMatched(bpmA, bpmB);
    // The delta is the absolute gap, so 128 and 126.5 BPM both ways give 1.5.
    const QString text = matched ? DjTexts::matched() : DjTexts::bpmDelta(std::abs(bpmA - bpmB));
    // Restyling on every poll would cost more than the whole screen's drawing.
    if (text == _text->text() && !_icon->pixmap().isNull())
        return;
    const QColor color = QColor::fromRgba(matched ? ViewStyle::kGreen : ViewStyle::kGrey);
    _icon->setPixmap(matched ? GlyphIcon::pixmap(GlyphIcon::Kind::check, color, 14)
                             : GlyphIcon::pixmap(GlyphIcon::Kind::compareArrows, color, 14));
    _text->setText(text);
    _text->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(ViewStyle::css(color.rgba())));
}

QString BeatMatchHint::text() const
{
    return _text->text();
}

MixerStrip::MixerStrip(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("mixerStrip"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    _badgeA = new DeckBadge(QStringLiteral("A"), DjColors::deckA(), this);
    _badgeB = new DeckBadge(QStringLiteral("B"), DjColors::deckB(), this);
    auto* middle = new QVBoxLayout;
    auto* caption = new QLabel(QStringLiteral("CROSSFADE"), this);
    caption->setAlignment(Qt::AlignCenter);
    caption->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.7); font-size: 11px; font-weight: 700;"
                                          " letter-spacing: 2px;"));
    _hint = new BeatMatchHint(this);
    middle->addStretch();
    middle->addWidget(caption);
    middle->addWidget(_hint);
    middle->addStretch();
    top->addWidget(_badgeA);
    top->addLayout(middle, 1);
    top->addWidget(_badgeB);
    column->addLayout(top);

    // The thumb rides over the gradient bar.
    auto* track = new QWidget(this);
    track->setFixedHeight(24);
    _bar = new CrossfadeBar(track);
    _slider = new QSlider(Qt::Horizontal, track);
    _slider->setObjectName(QStringLiteral("crossfader"));
    // 1000 steps give a resolution of 0.001 in crossfade; the valueChanged lambda divides the
    // position back by kSteps, so 250 becomes 0.25.
    _slider->setRange(0, kSteps);
    _slider->setFocusPolicy(Qt::NoFocus);
    _slider->setStyleSheet(QStringLiteral("QSlider::groove:horizontal { height: 8px; background: transparent; }"
                                          "QSlider::handle:horizontal { background: white; width: 20px; height: 20px;"
                                          " margin: -6px 0; border-radius: 10px; }"));
    track->installEventFilter(this);
    column->addWidget(track);
    connect(_slider, &QSlider::valueChanged, this, [this](int position) {
        // _settingValue is true only while setValues moves the slider, so only user moves reach
        // _onChanged.
        if (!_settingValue && _onChanged)
            _onChanged(static_cast<double>(position) / kSteps);
    });

    _center = new QLabel(DjTexts::tapToCenter(), this);
    _center->setObjectName(QStringLiteral("tapToCenter"));
    _center->setAlignment(Qt::AlignCenter);
    _center->setCursor(Qt::PointingHandCursor);
    _center->setStyleSheet(QStringLiteral("color: rgba(255,255,255,0.55); font-size: 11px;"));
    _center->installEventFilter(this);
    column->addWidget(_center);
    // Starts centred at 0.5 with both badges at half level; the hint is hidden because both tempos
    // are 0.
    setValues(0.5, 0.0, 0.0);
}

void MixerStrip::setValues(double crossfade, double bpmA, double bpmB)
{
    const double position = std::clamp(crossfade, 0.0, 1.0);
    // Deck A's share is the complement: a crossfade of 0.3 gives A a level of 0.7 and B a level of
    // 0.3.
    _badgeA->setValues(1.0 - position, bpmA);
    _badgeB->setValues(position, bpmB);
    // The hint is still updated while hidden, so it shows current text as soon as both tempos are
    // known.
    _hint->setVisible(bpmA > 0.0 && bpmB > 0.0);
    _hint->setValues(bpmA, bpmB);
    // While the user holds the slider, outside updates do not move it, so a poll does not fight
    // the drag.
    if (!_slider->isSliderDown()) {
        _settingValue = true;
        // Rounds to the nearest step: 0.3 becomes 300.
        _slider->setValue(static_cast<int>(std::lround(position * kSteps)));
        _settingValue = false;
    }
}

bool MixerStrip::eventFilter(QObject* watched, QEvent* event)
{
    // Releasing on the label requests the centre through the same callback as the slider and
    // consumes the event; the slider itself moves only when setValues later reports 0.5.
    if (watched == _center && event->type() == QEvent::MouseButtonRelease) {
        if (_onChanged)
            _onChanged(0.5);
        return true;
    }
    if (watched == _bar->parentWidget() && event->type() == QEvent::Resize) {
        auto* track = _bar->parentWidget();
        // Centres the 8 px bar vertically in the 24 px track, (24 − 8) / 2 = 8 px down, while the
        // slider covers the whole track.
        _bar->setGeometry(0, (track->height() - 8) / 2, track->width(), 8);
        _slider->setGeometry(0, 0, track->width(), track->height());
    }
    return QFrame::eventFilter(watched, event);
}

void MixerStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 255, 30), 1));
    painter.setBrush(QColor(255, 255, 255, 10));
    // The card is inset by 1 px so its 1 px border is not clipped at the widget's edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 18, 18);
}

ActiveDeckPicker::ActiveDeckPicker(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("activeDeckPicker"));
    setStyleSheet(QStringLiteral("#activeDeckPicker { background: rgba(255,255,255,0.05); border-radius: 14px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    auto* pillA = new ActivePill(DjTexts::activeDeck(QStringLiteral("A")), DjColors::deckA(), this);
    auto* pillB = new ActivePill(DjTexts::activeDeck(QStringLiteral("B")), DjColors::deckB(), this);
    pillA->setObjectName(QStringLiteral("activeA"));
    pillB->setObjectName(QStringLiteral("activeB"));
    // A tap only reports the deck index; the highlight changes only when setActiveDeck is called
    // with it.
    pillA->onTap = [this]() {
        if (_onChanged)
            _onChanged(0);
    };
    pillB->onTap = [this]() {
        if (_onChanged)
            _onChanged(1);
    };
    _pillA = pillA;
    _pillB = pillB;
    row->addWidget(pillA, 1);
    row->addWidget(pillB, 1);
    // _activeDeck starts at −1, so this call gets past the early return and selects pill A.
    setActiveDeck(0);
}

void ActiveDeckPicker::setActiveDeck(int activeDeck)
{
    if (activeDeck == _activeDeck)
        return;
    _activeDeck = activeDeck;
    // Both pills are ActivePill objects created in the constructor, so these casts hold. A value
    // other than 0 or 1 deselects both.
    static_cast<ActivePill*>(_pillA)->setSelected(activeDeck == 0);
    static_cast<ActivePill*>(_pillB)->setSelected(activeDeck == 1);
}

}  // namespace vlm::app
