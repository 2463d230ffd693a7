/*
 * Builds the tour's dark rounded card: a title, escaped body text, a step counter, and Skip and
 * Next buttons, with the callbacks moved into their click connections. How the buttons wrap is
 * settled once in the constructor from the fixed width. The background is translucent, so
 * paintEvent draws the rounded fill and its border. Mouse press and release are accepted so that
 * clicks on the card do not pass on to the widgets beneath it.
 */
#include "coach_card.h"

#include "coach_steps.h"
#include "theme/app_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr QRgb kCardColor = 0xFF1A1C1E;
constexpr qreal kRadius = 12;

QColor whiteAt(qreal opacity)
{
    QColor white(Qt::white);
    white.setAlphaF(static_cast<float>(opacity));
    return white;
}

// Labels use WindowText; ButtonText is set too so that the same helper works for either kind of
// widget.
void colourText(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

}  // namespace

CoachCard::CoachCard(const QString& title, const QString& body, int index, int total, bool isLast,
                     std::function<void()> onSkip, std::function<void()> onNext, qreal width, QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("coachCard"));
    setFixedWidth(qRound(width));
    // A translucent background keeps the corners outside the rounded path clear; paintEvent paints
    // the card's shape.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setOffset(0, 6);
    shadow->setBlurRadius(18);
    shadow->setColor(QColor(0, 0, 0, 140));
    setGraphicsEffect(shadow);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(18, 16, 12, 8);
    column->setSpacing(0);
    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("coachTitle"));
    _title->setWordWrap(true);
    QFont titleFont = _title->font();
    titleFont.setPixelSize(16);
    titleFont.setWeight(QFont::ExtraBold);
    _title->setFont(titleFont);
    colourText(_title, Qt::white);
    column->addWidget(_title);
    column->addSpacing(6);

    auto* text = new QLabel(this);
    text->setObjectName(QStringLiteral("coachBody"));
    text->setWordWrap(true);
    text->setTextFormat(Qt::RichText);
    // The body is escaped, so it is always shown as plain text; rich text is used only for the
    // line height.
    text->setText(QStringLiteral("<div style=\"line-height:135%\">%1</div>").arg(body.toHtmlEscaped()));
    colourText(text, whiteAt(0.70));
    column->addWidget(text);
    column->addSpacing(4);

    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    // index counts from zero, so index 2 of 5 shows "3/5".
    _counter = new QLabel(QStringLiteral("%1/%2").arg(index + 1).arg(total), this);
    _counter->setObjectName(QStringLiteral("coachCounter"));
    QFont counterFont = _counter->font();
    counterFont.setPixelSize(12);
    counterFont.setWeight(QFont::Bold);
    _counter->setFont(counterFont);
    colourText(_counter, whiteAt(0.38));
    row->addWidget(_counter, 0, Qt::AlignVCenter);
    row->addStretch(1);

    _skip = new QPushButton(coachSkipText(), this);
    _skip->setObjectName(QStringLiteral("coachSkip"));
    _skip->setFlat(true);
    _skip->setCursor(Qt::PointingHandCursor);
    _skip->setStyleSheet(QStringLiteral("QPushButton { color: rgba(255,255,255,153); border: none; padding: 6px 10px; min-height: 0px; }"));
    connect(_skip, &QPushButton::clicked, this, [onSkip = std::move(onSkip)]() { onSkip(); });
    _next = new QPushButton(isLast ? coachGotItText() : coachNextText(), this);
    _next->setObjectName(QStringLiteral("coachNext"));
    _next->setCursor(Qt::PointingHandCursor);
    _next->setStyleSheet(QStringLiteral("QPushButton { color: white; background: %1; border: none; border-radius: 8px;"
                                        " padding: 6px 14px; min-height: 0px; font-weight: 700; }")
                             .arg(QColor::fromRgba(AppTheme::kPrimary).name()));
    connect(_next, &QPushButton::clicked, this, [onNext = std::move(onNext)]() { onNext(); });

    // The card's width is fixed, so whether the buttons wrap is known now; they wrap to the right.
    const int room = qRound(width) - 18 - 12;
    const int counterWidth = _counter->sizeHint().width();
    const int skipWidth = _skip->sizeHint().width();
    const int nextWidth = _next->sizeHint().width();
    // The extra 8 px leaves room for the row's 4 px spacings. For example, counter 30, skip 60 and
    // next 70 need 168, which fits in 330, so all three share one row.
    if (counterWidth + skipWidth + nextWidth + 8 <= room) {
        row->addWidget(_skip);
        row->addWidget(_next);
        column->addLayout(row);
        return;
    }
    // The counter keeps its own row; the stretch pushes the buttons to the right on the row below.
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addStretch(1);
    buttons->addWidget(_skip);
    // The extra 4 px is the spacing between the two buttons.
    if (skipWidth + nextWidth + 4 <= room) {
        buttons->addWidget(_next);
        column->addLayout(buttons);
        return;
    }
    column->addLayout(buttons);
    // When even the two buttons do not fit together, Next goes alone on its own line, aligned
    // right.
    column->addWidget(_next, 0, Qt::AlignRight);
}

QString CoachCard::title() const
{
    return _title->text();
}

QString CoachCard::counterText() const
{
    return _counter->text();
}

void CoachCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // The half-pixel inset puts the 1 px border on pixel centres so that its edge is not clipped.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter.fillPath(card, QColor::fromRgba(kCardColor));
    QColor border = QColor::fromRgba(AppTheme::kPrimary);
    border.setAlphaF(0.5F);
    painter.setPen(QPen(border, 1));
    painter.drawPath(card);
}

void CoachCard::mousePressEvent(QMouseEvent* event)
{
    // An accepted press does not propagate to the parent widgets, so a click on the card is not
    // handled as a click outside it.
    event->accept();
}

void CoachCard::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
}

}  // namespace vlm::app
