/*
 * Builds a column holding a note followed by outlined buttons: one for each studio screen, plus
 * one to go live or end live. Each button calls the matching function from Actions. The functions
 * are moved out of Actions into the entries, so the caller's struct is left spent.
 */
#include "secondary_stack_stand_in.h"

#include "l10n/app_localizations.h"
#include "stand_in_note.h"
#include "views/widgets/nav_destination.h"
#include "views/widgets/theme_button.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

SecondaryStackStandIn::SecondaryStackStandIn(Actions actions, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("liveSecondaryStack"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(8);
    column->addWidget(standInNote(QStringLiteral("Scenes, quick switch and the studio's cards are not built yet."),
                                  QStringLiteral("ฉาก การสลับด่วน และการ์ดของสตูดิโอยังไม่พร้อมใช้งาน"), this));
    // The nav labels come from the current localization, so the buttons read the same as the
    // studio's navigation.
    const AppLocalizations& texts = AppLocalizations::current();
    struct Entry {
        const char* name;
        QString label;
        std::function<void()> action;
    };
    // The order here is the order of the buttons in the column. Each object name lets tests and
    // styles find its button.
    const std::vector<Entry> entries{
        {"liveOpenCameras", navLabel(texts, NavId::cameras), std::move(actions.onOpenCameraManager)},
        {"liveOpenRadio", navLabel(texts, NavId::radio), std::move(actions.onOpenRadio)},
        {"liveOpenPlaylist", navLabel(texts, NavId::playlist), std::move(actions.onOpenPlaylist)},
        {"liveOpenRecordings", navLabel(texts, NavId::record), std::move(actions.onOpenRecordings)},
        {"liveOpenSoundPads", navLabel(texts, NavId::soundPads), std::move(actions.onOpenSoundPads)},
        {"liveMenuGoLive",
         AppLocalizations::copy(QStringLiteral("Go live / end live"), QStringLiteral("เริ่มไลฟ์ / จบไลฟ์")),
         std::move(actions.onToggleBroadcast)},
    };
    for (const Entry& entry : entries) {
        QPushButton* button = themeButton(ButtonKind::outlined, entry.label, this);
        button->setObjectName(QString::fromLatin1(entry.name));
        // The lambda copies the function, so it outlives the entries vector. An empty function
        // makes the click do nothing.
        connect(button, &QPushButton::clicked, this, [action = entry.action]() {
            if (action)
                action();
        });
        column->addWidget(button);
    }
}

}  // namespace vlm::app
