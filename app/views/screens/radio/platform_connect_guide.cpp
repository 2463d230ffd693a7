/*
 * Builds the framed "How to connect" panel shown under the server URL field: a header with the
 * service's symbol and a title, wrapped help text, a warning that the services reject audio-only
 * streams, and a button that copies the guide's dashboard link. The constructor builds every
 * widget once. setGuide later fills the symbol and help text and stores the guide that the
 * button's click reads, so the button always acts on the guide set last.
 */
#include "platform_connect_guide.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/radio_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PlatformConnectGuide::PlatformConnectGuide(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("platformConnectGuide"));
    // framePanel builds its style rule from the object name, so the name must be set first; the
    // "#platformConnectGuide" rule then frames only this panel and not its child labels.
    RadioStyle::framePanel(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* header = new QHBoxLayout();
    _icon = new QLabel(this);
    header->addWidget(_icon);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("How to connect"), QStringLiteral("วิธีเชื่อมต่อ")), this);
    title->setFont(RadioStyle::scaled(title->font(), 1.0, QFont::Bold));
    header->addWidget(title, 1);
    layout->addLayout(header);
    _help = new QLabel(this);
    _help->setObjectName(QStringLiteral("platformConnectHelp"));
    _help->setWordWrap(true);
    _help->setFont(RadioStyle::scaled(_help->font(), 0.9));
    layout->addWidget(_help);
    auto* warning = new QHBoxLayout();
    auto* camera = new QLabel(this);
    camera->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, RadioStyle::color(RadioStyle::kRed), 16));
    warning->addWidget(camera, 0, Qt::AlignTop);
    auto* warningText = new QLabel(
        AppLocalizations::copy(
            QStringLiteral("Turn on Video Out before going live — Facebook / YouTube / TikTok reject audio-only streams."),
            QStringLiteral("เปิด Video Out ก่อนเริ่มไลฟ์ — Facebook / YouTube / TikTok ไม่รับสตรีมที่มีแต่เสียง")),
        this);
    warningText->setWordWrap(true);
    warningText->setFont(RadioStyle::scaled(warningText->font(), 0.85));
    warning->addWidget(warningText, 1);
    layout->addLayout(warning);
    auto* button = new QPushButton(
        GlyphIcon::icon(GlyphIcon::Kind::openInNew, RadioStyle::color(RadioStyle::kPurple)),
        AppLocalizations::copy(QStringLiteral("Get your stream key"), QStringLiteral("รับ Stream key ของคุณ")), this);
    button->setObjectName(QStringLiteral("connectGuideKeyButton"));
    layout->addWidget(button, 0, Qt::AlignLeft);
    // The lambda reads _guide when the click happens, not when it is connected, so it follows each
    // later setGuide.
    connect(button, &QPushButton::clicked, this, [this]() { copyDashboardLink(_guide, RadioStyle::snackHost(this)); });
}

void PlatformConnectGuide::setGuide(const LivePlatformGuide& guide)
{
    // Guides are compared by matchWord only: while the typed URL keeps naming the same service,
    // this returns without redrawing the icon or resetting the help text.
    if (guide.matchWord == _guide.matchWord)
        return;
    _guide = guide;
    _icon->setPixmap(GlyphIcon::pixmap(guide.icon, RadioStyle::color(RadioStyle::kPurple), 18));
    // The help text is looked up by the guide's matchWord in the language that is current at this
    // call.
    _help->setText(connectHelpFor(AppLocalizations::current(), guide.matchWord));
}

}  // namespace vlm::app
