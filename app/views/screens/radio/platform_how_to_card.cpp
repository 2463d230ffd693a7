/*
 * Builds one card for the how-to sheet from a guide given once at construction; nothing on it
 * changes afterwards. The header shows the service's symbol and display name, then come the help
 * text for the current language and a button that copies the dashboard link. The card keeps its
 * own copy of the guide, which the button reads on each click.
 */
#include "platform_how_to_card.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/radio_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PlatformHowToCard::PlatformHowToCard(const LivePlatformGuide& guide, QWidget* parent) : QFrame(parent), _guide(guide)
{
    // The name is set before framePanel because the frame rule is keyed to it; the matchWord
    // suffix gives each card its own rule.
    setObjectName(QStringLiteral("platformHowToCard_") + guide.matchWord);
    RadioStyle::framePanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(guide.icon, RadioStyle::color(RadioStyle::kPurple), 18));
    header->addWidget(icon);
    auto* name = new QLabel(guide.displayName, this);
    name->setFont(RadioStyle::scaled(name->font(), 1.0, QFont::Bold));
    header->addWidget(name, 1);
    layout->addLayout(header);
    auto* help = new QLabel(connectHelpFor(AppLocalizations::current(), guide.matchWord), this);
    help->setWordWrap(true);
    help->setFont(RadioStyle::scaled(help->font(), 0.9));
    layout->addWidget(help);
    auto* button = new QPushButton(
        GlyphIcon::icon(GlyphIcon::Kind::openInNew, RadioStyle::color(RadioStyle::kPurple)),
        AppLocalizations::copy(QStringLiteral("Get your stream key"), QStringLiteral("รับ Stream key ของคุณ")), this);
    // The button's name also carries the matchWord, so the key button of each card can be told
    // apart by name.
    button->setObjectName(QStringLiteral("howToKeyButton_") + guide.matchWord);
    layout->addWidget(button, 0, Qt::AlignLeft);
    // The lambda captures this and reads the member copy of the guide, not the constructor's
    // reference argument.
    connect(button, &QPushButton::clicked, this, [this]() { copyDashboardLink(_guide, RadioStyle::snackHost(this)); });
}

}  // namespace vlm::app
