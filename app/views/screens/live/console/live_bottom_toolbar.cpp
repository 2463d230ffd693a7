/*
 * Builds the console's row of seven icon-only tool buttons from a table of name, tooltip, glyph
 * and callback. Each callback is moved out of the Actions passed in, so that argument is consumed.
 * The buttons share the row's width equally, and each one runs its callback on click. A button
 * whose callback is empty does nothing when clicked.
 */
#include "live_bottom_toolbar.h"

#include "console_card.h"
#include "console_palette.h"
#include "l10n/app_localizations.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace vlm::app {

LiveBottomToolbar::LiveBottomToolbar(Actions actions, QWidget* parent) : QFrame(parent)
{
    styleConsoleCard(this, QStringLiteral("liveToolbar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(0);
    struct Entry {
        const char* name;
        QString tooltip;
        GlyphIcon::Kind icon;
        std::function<void()> action;
    };
    // Buttons are laid out left to right in this order, and buttons() returns them in the same
    // order.
    const std::vector<Entry> entries{
        {"liveToolCameras", AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), GlyphIcon::Kind::videocam,
         std::move(actions.onCameras)},
        {"liveToolDestinations", AppLocalizations::copy(QStringLiteral("Destinations"), QStringLiteral("ปลายทาง")),
         GlyphIcon::Kind::tower, std::move(actions.onDestinations)},
        {"liveToolLayout", AppLocalizations::copy(QStringLiteral("Layout"), QStringLiteral("เลย์เอาต์")), GlyphIcon::Kind::dashboard,
         std::move(actions.onLayout)},
        {"liveToolEffects", AppLocalizations::copy(QStringLiteral("Effects"), QStringLiteral("เอฟเฟกต์")), GlyphIcon::Kind::palette,
         std::move(actions.onEffects)},
        {"liveToolPlaylist", AppLocalizations::copy(QStringLiteral("Playlist"), QStringLiteral("เพลย์ลิสต์")),
         GlyphIcon::Kind::musicQueue, std::move(actions.onPlaylist)},
        {"liveToolSoundPads", AppLocalizations::copy(QStringLiteral("Sound pads"), QStringLiteral("ซาวด์แพด")),
         GlyphIcon::Kind::padGrid, std::move(actions.onSoundPads)},
        {"liveToolRecordings", AppLocalizations::copy(QStringLiteral("Recordings"), QStringLiteral("ไฟล์อัด")), GlyphIcon::Kind::folder,
         std::move(actions.onRecordings)},
    };
    for (const Entry& entry : entries) {
        auto* button = new QToolButton(this);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setToolTip(entry.tooltip);
        // The tooltip doubles as the accessible name, since the buttons show only an icon.
        button->setAccessibleName(entry.tooltip);
        button->setIcon(GlyphIcon::icon(entry.icon, QColor::fromRgba(ConsolePalette::kText)));
        button->setIconSize(QSize(22, 22));
        button->setAutoRaise(true);
        button->setCursor(Qt::PointingHandCursor);
        // The 44-pixel minimum and the Fixed vertical policy keep every button the same height.
        // The Expanding horizontal policy lets them split the row's width.
        button->setMinimumHeight(44);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The lambda holds its own copy of the callback, so it outlives the local table. An empty
        // std::function is skipped, because calling it would throw std::bad_function_call.
        connect(button, &QToolButton::clicked, this, [action = entry.action]() {
            if (action)
                action();
        });
        // A stretch of 1 on every button gives each an equal share of the row.
        row->addWidget(button, 1);
        _buttons.push_back(button);
    }
}

}  // namespace vlm::app
