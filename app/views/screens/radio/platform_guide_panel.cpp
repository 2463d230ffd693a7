/*
 * Builds one framed guide panel that serves two places, chosen once by Use in the constructor.
 * Under the server field the panel gets its fixed object names, its fixed title, the video warning
 * and its frame during construction. In the how-to sheet it waits for setGuide, which names the
 * panel and its button after the guide's matchWord, shows the service's display name as the title
 * and then frames it. In both uses setGuide is what fills the symbol and help text, and the key
 * button copies the link of the last guide set.
 */
#include "platform_guide_panel.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/radio_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PlatformGuidePanel::PlatformGuidePanel(Use use, QWidget* parent) : QFrame(parent), _use(use)
{
    const bool underField = use == Use::underServerField;
    if (underField)
        setObjectName(QStringLiteral("platformConnectGuide"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    auto* header = new QHBoxLayout();
    _icon = new QLabel(this);
    header->addWidget(_icon);
    _title = new QLabel(this);
    // In the how-to sheet the title stays empty until setGuide puts the service's display name
    // here.
    if (underField)
        _title->setText(AppLocalizations::copy(QStringLiteral("How to connect"), QStringLiteral("วิธีเชื่อมต่อ")));
    _title->setFont(RadioStyle::scaled(_title->font(), 1.0, QFont::Bold));
    header->addWidget(_title, 1);
    layout->addLayout(header);
    _help = new QLabel(this);
    if (underField)
        _help->setObjectName(QStringLiteral("platformConnectHelp"));
    _help->setWordWrap(true);
    _help->setFont(RadioStyle::scaled(_help->font(), 0.9));
    layout->addWidget(_help);
    // Only the panel under the server field warns about Video Out; how-to sheet panels have no
    // warning row.
    if (underField) {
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
    }
    _keyButton = new QPushButton(
        GlyphIcon::icon(GlyphIcon::Kind::openInNew, RadioStyle::color(RadioStyle::kPurple)),
        AppLocalizations::copy(QStringLiteral("Get your stream key"), QStringLiteral("รับ Stream key ของคุณ")), this);
    if (underField)
        _keyButton->setObjectName(QStringLiteral("connectGuideKeyButton"));
    layout->addWidget(_keyButton, 0, Qt::AlignLeft);
    // The lambda reads _guide at click time, so the link copied always belongs to the latest guide
    // passed to setGuide.
    connect(_keyButton, &QPushButton::clicked, this,
            [this]() { copyDashboardLink(_guide, this); });
    // The frame's style rule names the panel, which in the how-to sheet comes with its guide.
    if (underField)
        RadioStyle::framePanel(this);
}

void PlatformGuidePanel::setGuide(const LivePlatformGuide& guide)
{
    // Only a new matchWord gets past this check, so in the how-to sheet the object names and frame
    // are set once for each distinct service.
    if (guide.matchWord == _guide.matchWord)
        return;
    _guide = guide;
    if (_use == Use::howToSheet) {
        // The name carries the matchWord; a guide whose matchWord is "demo", for example, gives
        // "platformHowToCard_demo", which keeps each card's style rule apart.
        setObjectName(QStringLiteral("platformHowToCard_") + guide.matchWord);
        _keyButton->setObjectName(QStringLiteral("howToKeyButton_") + guide.matchWord);
        _title->setText(guide.displayName);
        // framePanel builds its rule from the object name as it is at call time, so it has to run
        // again after the rename or the older rule would no longer match.
        RadioStyle::framePanel(this);
    }
    _icon->setPixmap(GlyphIcon::pixmap(guide.icon, RadioStyle::color(RadioStyle::kPurple), 18));
    // Help text comes from the matchWord in the current language, in both uses.
    _help->setText(connectHelpFor(AppLocalizations::current(), guide.matchWord));
}

}  // namespace vlm::app
