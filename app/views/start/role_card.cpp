/*
 * Builds a role-choice card on top of PressableSurface: an accent-tinted icon badge, a title, a
 * tag pill and a description, stacked in a centred column. Every child ignores the mouse, so
 * hover, press and taps land on the card itself. The card's paintEvent draws a white rounded body,
 * a hover or press tint and an accent outline. The focus ring gets the same 24-pixel corner
 * through a property.
 */
#include "role_card.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/focus_ring.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr qreal kRoleCardCorner = 24;
constexpr int kRoleBadge = 84;
constexpr int kRoleIcon = 42;

// The accent-tinted circle that holds the card's icon.
class IconBadge : public QWidget {
public:
    IconBadge(GlyphIcon::Kind icon, QRgb accent, QWidget* parent) : QWidget(parent), _icon(icon), _accent(accent)
    {
        setFixedSize(kRoleBadge, kRoleBadge);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ViewStyle::color(_accent, 0.12));
        painter.drawEllipse(rect());
        const QPixmap glyph = GlyphIcon::pixmap(_icon, QColor::fromRgba(_accent), kRoleIcon);
        // (84 - 42) / 2 = 21 on each axis centres the glyph in the badge.
        painter.drawPixmap(QPoint((kRoleBadge - kRoleIcon) / 2, (kRoleBadge - kRoleIcon) / 2), glyph);
    }

private:
    GlyphIcon::Kind _icon;
    QRgb _accent;
};

// The card's tag: accent text on a fully rounded pill of the accent at 12 %.
class TagPill : public QLabel {
public:
    TagPill(const QString& text, QRgb accent, QWidget* parent) : QLabel(text, parent), _accent(accent)
    {
        setObjectName(QStringLiteral("roleCardTag"));
        setFont(AppTheme::font(TextRole::labelMedium, 700));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The margins pad the text 12 pixels across and 3 down; the corner radius of half the
        // height then makes the ends full semicircles.
        setContentsMargins(12, 3, 12, 3);
        ViewStyle::setCss(this, QStringLiteral("color: %1;").arg(ViewStyle::css(accent)));
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        {
            // The inner scope ends this painter before QLabel::paintEvent opens its own on the
            // same widget, because a widget can have only one active painter at a time.
            QPainter painter(this);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(ViewStyle::color(_accent, 0.12));
            painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        }
        QLabel::paintEvent(event);
    }

private:
    QRgb _accent;
};

QLabel* roleCardLine(const QString& text, const QString& name, const QFont& font, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    // Word wrap lets a long title or description take more lines instead of widening the card.
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

RoleCard::RoleCard(GlyphIcon::Kind icon, const QString& title, const QString& tag, const QString& description,
                   QRgb accent, std::function<void()> onTap, QWidget* parent)
    : PressableSurface(std::move(onTap), parent), _accent(accent)
{
    setCursor(Qt::PointingHandCursor);
    setProperty(FocusRing::kRadiusProperty, kRoleCardCorner);
    // Expanding width lets cards share a row's width, while height follows their content.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 28, 24, 28);
    column->setSpacing(12);
    column->addWidget(new IconBadge(icon, accent, this), 0, Qt::AlignHCenter);

    _title = roleCardLine(title, QStringLiteral("roleCardTitle"), AppTheme::font(TextRole::headlineSmall, 800), this);
    ViewStyle::setCss(_title, QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurface)));
    column->addWidget(_title);

    auto* pill = new TagPill(tag, accent, this);
    column->addWidget(pill, 0, Qt::AlignHCenter);

    auto* about = roleCardLine(description, QStringLiteral("roleCardDescription"), AppTheme::font(TextRole::bodySmall), this);
    ViewStyle::setCss(about, QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurfaceVariant)));
    column->addWidget(about);
    // The trailing stretch holds the content at the top when the card is taller than its content,
    // for example beside a taller card.
    column->addStretch(1);
}

QLabel* RoleCard::titleLabel() const
{
    return _title;
}

void RoleCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset keeps the 1-pixel outline inside the widget and on whole pixels.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRoleCardCorner, kRoleCardCorner);
    painter.fillPath(card, Qt::white);
    // No ripple on the desktop: a plain tint while hovered or pressed.
    if (isPressed() || isHovered())
        painter.fillPath(card, ViewStyle::color(_accent, isPressed() ? 0.10 : 0.05));
    // The outline is stroked after any tint (10 % accent while pressed, 5 % while only hovered),
    // so the 35 % accent border stays on top.
    painter.setPen(QPen(ViewStyle::color(_accent, 0.35), 1));
    painter.drawPath(card);
}

}  // namespace vlm::app
