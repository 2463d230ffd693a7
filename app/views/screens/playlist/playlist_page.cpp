#include "playlist_page.h"

#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/playlist/playlist_texts.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/icon_control.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

// Covers the whole area of the window it is given with a back bar over a new PlaylistScreen built
// from the same providers. It watches the window as an event filter so it keeps covering it
// through resizes. The back button hides the page and then schedules its deletion, so it closes
// without any owner having to act.
PlaylistPage::PlaylistPage(ProviderContainer& providers, QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("playlistPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("QWidget#playlistPage { background: #F7F7FB; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("playlistPageBar"));
    auto* barLayout = new QHBoxLayout(bar);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("playlistPageBack"));
    back->setIcon(GlyphIcon::icon(GlyphIcon::Kind::back));
    back->setAutoRaise(true);
    IconControl::setName(back, PlaylistTexts::back());
    IconControl::fitHitArea(back);
    barLayout->addWidget(back);
    auto* title = new QLabel(PlaylistTexts::playlistCardTitle(), bar);
    title->setObjectName(QStringLiteral("playlistPageTitle"));
    title->setStyleSheet(QStringLiteral("font-size: 18px; font-weight: bold;"));
    barLayout->addWidget(title, 1);
    layout->addWidget(bar);
    _screen = new PlaylistScreen(providers, this);
    layout->addWidget(_screen, 1);
    connect(back, &QToolButton::clicked, this, [this]() {
        // Hiding makes the page disappear at once, and deleteLater waits until this click handler
        // has returned.
        hide();
        deleteLater();
    });
    // The window is also the parent, and eventFilter matches resize events by comparing against
    // parent().
    window->installEventFilter(this);
    setGeometry(window->rect());
    show();
    // Raised so the page sits above the window's other children.
    raise();
}

bool PlaylistPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlm::app
