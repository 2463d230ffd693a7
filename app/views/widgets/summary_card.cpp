/*
 * Builds a summary card's body: a heading row with an optional icon, a column of title and caption
 * lines, and a place for status pills. The constructor chooses where pills go and stores two
 * things: the widget that owns new pills and the layout that places them. addLine and addPill then
 * only append to those.
 */
#include "summary_card.h"

#include "theme/view_style.h"
#include "views/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

SummaryCard::SummaryCard(const QString& title, std::optional<GlyphIcon::Kind> icon, PillPlace place, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto* heading = new QHBoxLayout;
    heading->setSpacing(10);
    if (icon) {
        auto* iconLabel = new QLabel(this);
        iconLabel->setPixmap(GlyphIcon::pixmap(*icon, ViewStyle::color(ViewStyle::kPurple), 22));
        heading->addWidget(iconLabel);
    }
    _texts = new QVBoxLayout;
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("summaryTitle"));
    titleLabel->setFont(ViewStyle::scaled(titleLabel->font(), 1.2, QFont::Bold));
    _texts->addWidget(titleLabel);
    heading->addLayout(_texts, 1);
    column->addLayout(heading);
    // Beside: pills join the heading row after the text column, whose stretch of 1 pushes them to
    // the right. Below: they go in their own widget, where a FlowLayout with spacing 8 wraps them.
    if (place == PillPlace::beside) {
        _pillParent = this;
        _pills = heading;
    } else {
        _pillParent = new QWidget(this);
        _pills = new FlowLayout(_pillParent, 8);
        column->addWidget(_pillParent);
    }
}

QLabel* SummaryCard::addLine(const QString& objectName)
{
    // The caption starts empty; the caller sets its text through the label this returns.
    QLabel* line = ViewStyle::caption(QString(), this);
    line->setObjectName(objectName);
    _texts->addWidget(line);
    return line;
}

StatusPill* SummaryCard::addPill(const QString& objectName)
{
    // Pills are always the large size, and they appear in the order of the calls.
    auto* pill = new StatusPill(StatusPill::Size::large, _pillParent);
    pill->setObjectName(objectName);
    _pills->addWidget(pill);
    return pill;
}

}  // namespace vlm::app
