/*
 * Builds a white card with 16/14 padding that holds a top-aligned icon beside a column with a
 * bold, wrapping title over a caption body. The constructor lays out only empty labels, so the
 * card shows nothing until setContent fills them, and title() reads the title label back.
 */
#include "notice_card.h"

#include "theme/view_style.h"
#include "views/widgets/card_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

NoticeCard::NoticeCard(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _icon = new QLabel(body);
    _icon->setAlignment(Qt::AlignTop);
    row->addWidget(_icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    _title = new QLabel(body);
    _title->setObjectName(QStringLiteral("noticeTitle"));
    _title->setFont(ViewStyle::scaled(_title->font(), 1.0, QFont::Bold));
    _title->setWordWrap(true);
    texts->addWidget(_title);
    _body = ViewStyle::caption(QString(), body);
    _body->setObjectName(QStringLiteral("noticeBody"));
    _body->setWordWrap(true);
    texts->addWidget(_body);
    // Stretch 1 lets the text column take all the width the icon leaves, so long titles wrap
    // instead of widening the card.
    row->addLayout(texts, 1);
    auto* card = new CardStyle(body, this);
    card->setPadding(QMargins(16, 14, 16, 14));
    card->setColor(QColor(Qt::white));
    outer->addWidget(card);
}

void NoticeCard::setContent(GlyphIcon::Kind icon, QRgb color, const QString& title, const QString& body)
{
    _icon->setPixmap(GlyphIcon::pixmap(icon, ViewStyle::color(color), 24));
    _title->setText(title);
    _body->setText(body);
}

QString NoticeCard::title() const
{
    return _title->text();
}

}  // namespace vlm::app
