/*
 * Keeps an update banner over the top strip of its page: the page's resize and move events and the
 * overlay layer's resized signal call _place, which sets the banner's geometry and, through
 * _reserveTop, pushes the page layout's top margin down by the banner's height. Either button
 * hides the banner, gives the margin back, schedules its deletion and then runs its callback; the
 * page's destruction deletes it too.
 */
#include "update_banner.h"

#include "update_texts.h"
#include "theme/view_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/overlay_layer.h"
#include "views/widgets/theme_button.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

namespace vlm::app {

UpdateBanner::UpdateBanner(const QString& latestVersion, std::function<void()> onLater, std::function<void()> onUpdate,
                           QWidget* page)
    : _page(page)
{
    setObjectName(QStringLiteral("updateBanner"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xE9, 0xE5, 0xFF));
    setPalette(colours);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 8, 12, 8);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::arrowDown, ViewStyle::color(ViewStyle::kPurple), 22));
    row->addWidget(icon);
    _message = new QLabel(UpdateTexts::versionAvailable(latestVersion), this);
    _message->setObjectName(QStringLiteral("updateBannerMessage"));
    row->addWidget(_message, 1);
    _later = themeButton(ButtonKind::text, UpdateTexts::later(), this);
    _later->setObjectName(QStringLiteral("updateBannerLater"));
    _update = themeButton(ButtonKind::filled, UpdateTexts::updateAndRestartNow(), this);
    _update->setObjectName(QStringLiteral("updateBannerUpdate"));
    row->addWidget(_later);
    row->addWidget(_update);
    connect(_later, &QPushButton::clicked, this, [this, onLater = std::move(onLater)]() { _dismissThen(onLater); });
    connect(_update, &QPushButton::clicked, this, [this, onUpdate = std::move(onUpdate)]() { _dismissThen(onUpdate); });
    OverlayLayer* layer = OverlayLayer::of(page);
    layer->add(this, OverlayLayer::Band::banners);
    connect(layer, &OverlayLayer::resized, this, [this]() {
        if (isVisible())
            _place();
    });
    connect(page, &QObject::destroyed, this, &QObject::deleteLater);
    page->installEventFilter(this);
    _place();
}

void UpdateBanner::_dismissThen(const std::function<void()>& action)
{
    // The action is copied before the banner starts tearing itself down, so the call at the end
    // does not rely on the lambda that holds the original.
    const std::function<void()> run = action;
    hide();
    _reserveTop(0);
    // Deletion is only scheduled, so the callback below still runs while the banner exists.
    deleteLater();
    run();
}

bool UpdateBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _page && (event->type() == QEvent::Resize || event->type() == QEvent::Move) && isVisible())
        _place();
    return QWidget::eventFilter(watched, event);
}

void UpdateBanner::_place()
{
    if (!_page)
        return;
    const int height = sizeHint().height();
    // The page's origin is mapped into its window's coordinates, so the banner covers the page's
    // top edge at the page's full width and its own preferred height.
    setGeometry(QRect(_page->mapTo(_page->window(), QPoint(0, 0)), QSize(_page->width(), height)));
    _reserveTop(height);
}

void UpdateBanner::_reserveTop(int height)
{
    // The page's own content moves down by the banner's height instead of lying under it.
    QWidget* host = _page;
    // When the height already reserved matches, nothing changes, so repeated _place calls on
    // resize leave the margin alone.
    if (!host || !host->layout() || height == _reserved)
        return;
    QMargins margins = host->layout()->contentsMargins();
    // Worked number: with a top margin of 10, nothing reserved and a banner 40 high, the margin
    // becomes 50; a later _reserveTop(0) brings it back to 10.
    margins.setTop(margins.top() - _reserved + height);
    host->layout()->setContentsMargins(margins);
    _reserved = height;
}

}  // namespace vlm::app
