/*
 * Builds a bottom sheet with a drag handle, a title, a short instruction and a scrolling list
 * holding one guide panel per known live service. Its height is a share of the host widget's
 * height: sizeHint reports it, and dragging from the top strip feeds new shares to dragTo. dragTo
 * resizes the parent panel upward from its bottom edge. Shares below the minimum emit
 * dismissRequested instead of resizing.
 */
#include "how_to_get_key_sheet.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/live_platform_guide.h"
#include "views/screens/radio/platform_guide_panel.h"
#include "views/screens/radio/radio_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

// Presses within this many pixels of the sheet's top start a drag; lower presses go to the
// content.
constexpr int kHandleZone = 28;

}  // namespace

HowToGetKeySheet::HowToGetKeySheet(QWidget* host, QWidget* parent) : QWidget(parent), _host(host)
{
    setObjectName(QStringLiteral("howToGetKeySheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 12);
    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: %1; border-radius: 2px;").arg(RadioStyle::css(RadioStyle::kGrey, 0.4)));
    layout->addWidget(handle, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::key, RadioStyle::color(RadioStyle::kPurple), 22));
    header->addWidget(icon);
    header->addWidget(RadioStyle::title(
        AppLocalizations::copy(QStringLiteral("Get your Stream URL + key"), QStringLiteral("รับ Stream URL + คีย์ของคุณ")), this), 1);
    layout->addLayout(header);
    auto* intro = new QLabel(
        AppLocalizations::copy(QStringLiteral("Copy the Server URL and Stream key from your platform's live dashboard, then "
                                              "tap Paste setup above."),
                               QStringLiteral("คัดลอก Server URL และ Stream key จากแดชบอร์ดไลฟ์ของแพลตฟอร์ม แล้วแตะ วางลิงก์ ด้านบน")),
        this);
    intro->setWordWrap(true);
    intro->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(intro);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget(scroll);
    auto* listLayout = new QVBoxLayout(list);
    listLayout->setContentsMargins(0, 4, 0, 4);
    listLayout->setSpacing(8);
    for (const LivePlatformGuide& guide : LivePlatformGuide::all()) {
        auto* panel = new PlatformGuidePanel(PlatformGuidePanel::Use::howToSheet, list);
        panel->setGuide(guide);
        listLayout->addWidget(panel);
    }
    // The stretch keeps the panels packed at the top when the list is shorter than the scroll
    // area.
    listLayout->addStretch(1);
    scroll->setWidget(list);
    layout->addWidget(scroll, 1);
}

QSize HowToGetKeySheet::sizeHint() const
{
    // Without a host, the share applies to a fallback height of 600 px.
    const int hostHeight = _host ? _host->height() : 600;
    return {QWidget::sizeHint().width(), static_cast<int>(hostHeight * _share)};
}

void HowToGetKeySheet::dragTo(double share)
{
    // A dismissing share leaves _share unchanged, so the sheet keeps its last height if it is not
    // closed.
    if (share < kMinimumShare) {
        emit dismissRequested();
        return;
    }
    _share = std::min(share, kMaximumShare);
    // The panel that holds the sheet grows upwards from the host's bottom edge.
    QWidget* panel = parentWidget();
    if (!panel || !_host)
        return;
    const int height = static_cast<int>(_host->height() * _share);
    const QRect current = panel->geometry();
    // QRect::bottom is top + height - 1, so the +1 keeps the bottom edge in place; an 800 px host
    // and a share of 0.5 give a 400 px panel ending where it ended before.
    panel->setGeometry(current.x(), current.bottom() + 1 - height, current.width(), height);
}

void HowToGetKeySheet::mousePressEvent(QMouseEvent* event)
{
    _dragging = event->position().y() < kHandleZone;
    _dragShare = _share;
    QWidget::mousePressEvent(event);
}

void HowToGetKeySheet::mouseMoveEvent(QMouseEvent* event)
{
    if (_dragging && _host && _host->height() > 0) {
        const QPoint inHost = _host->mapFromGlobal(event->globalPosition().toPoint());
        // Converts the pointer's distance from the host's bottom into a share: y = 200 in an 800
        // px host gives 0.75. The height check keeps this from dividing by zero.
        _dragShare = 1.0 - static_cast<double>(inHost.y()) / _host->height();
        // While the pointer is below the minimum the sheet stays at its last size; whether it
        // closes is decided on release.
        if (_dragShare >= kMinimumShare)
            dragTo(_dragShare);
    }
    QWidget::mouseMoveEvent(event);
}

void HowToGetKeySheet::mouseReleaseEvent(QMouseEvent* event)
{
    if (_dragging && _dragShare < kMinimumShare)
        emit dismissRequested();
    _dragging = false;
    QWidget::mouseReleaseEvent(event);
}

}  // namespace vlm::app
