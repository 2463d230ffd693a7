/*
 * Draws one channel as a clickable row: a status dot, the name with a pencil mark, a status line,
 * an enable switch and an actions menu button. setValues stores the values and refreshes the dot,
 * the name colour, the status text with its colour and font, and the switch. When the active flag
 * changes it animates a purple tint, which paintEvent draws behind the contents. A left-button
 * release inside the row emits selectRequested. The menu is rebuilt on every open from the stored
 * values, and its entries emit the start/stop, rename and delete requests with the row's id.
 */
#include "channel_row.h"

#include "l10n/app_localizations.h"
#include "util/format_utils.h"
#include "views/screens/radio/channel_status_dot.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/screens/radio/secret_mask.h"
#include "views/widgets/icon_control.h"
#include "views/widgets/popup_menu.h"
#include "views/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

ChannelRow::ChannelRow(const QString& channelId, QWidget* parent) : QFrame(parent), _channelId(channelId)
{
    setObjectName(QStringLiteral("channelRow"));
    setCursor(Qt::PointingHandCursor);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 6, 4, 6);
    _dot = new ChannelStatusDot(this);
    _dot->setObjectName(QStringLiteral("channelStatusDot"));
    layout->addWidget(_dot);

    auto* texts = new QVBoxLayout();
    texts->setSpacing(1);
    auto* nameLine = new QHBoxLayout();
    nameLine->setSpacing(4);
    _name = new ElidedLabel(this);
    _name->setObjectName(QStringLiteral("channelName"));
    // With no stretch on the name and a trailing stretch, the pencil sits right after the name
    // instead of at the far edge.
    nameLine->addWidget(_name, 0);
    _pencil = new QLabel(this);
    _pencil->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::pencil, RadioStyle::color(RadioStyle::kPurple), 12));
    nameLine->addWidget(_pencil);
    nameLine->addStretch(1);
    texts->addLayout(nameLine);
    _status = new ElidedLabel(this);
    _status->setObjectName(QStringLiteral("channelStatus"));
    _status->setFont(RadioStyle::scaled(_status->font(), 0.85));
    texts->addWidget(_status);
    layout->addLayout(texts, 1);

    _switch = new ToggleSwitch(this);
    _switch->setObjectName(QStringLiteral("channelEnabledSwitch"));
    layout->addWidget(_switch);
    // The view model flips the stored flag; the shown value follows the state.
    connect(_switch, &ToggleSwitch::clicked, this, [this]() {
        // Because the stored value is restored before the request goes out, the switch shows the
        // old state until setValues brings the flipped flag back.
        _switch->setCheckedQuietly(_values.channel.isEnabled);
        emit toggleEnabledRequested(_channelId);
    });

    _menuButton = new QToolButton(this);
    _menuButton->setObjectName(QStringLiteral("channelMenuButton"));
    _menuButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::more, RadioStyle::color(RadioStyle::kText)));
    _menuButton->setAutoRaise(true);
    IconControl::setName(_menuButton, AppLocalizations::copy(QStringLiteral("Channel actions"), QStringLiteral("ตัวเลือกช่อง")));
    IconControl::fitHitArea(_menuButton);
    layout->addWidget(_menuButton);
    connect(_menuButton, &QToolButton::clicked, this, &ChannelRow::_openMenu);

    // Each animation step repaints the row. Start and end values of 0 leave a new row untinted
    // until it becomes active.
    _tint.setDuration(150);
    connect(&_tint, &QVariantAnimation::valueChanged, this, [this]() { update(); });
    _tint.setStartValue(0.0);
    _tint.setEndValue(0.0);
}

QString ChannelRow::_statusLabel(const ChannelRowValues& values)
{
    const ChannelRuntime& runtime = values.runtime;
    switch (runtime.state) {
    case BroadcastState::live: {
        // Example: 128 kbps appends "  ·  128k" to the formatted uptime. Below 1 kbps only the
        // uptime is shown.
        QString text = FormatUtils::formatDuration(runtime.statistics.uptimeSeconds);
        if (runtime.statistics.bitrateKbps >= 1)
            text += QStringLiteral("  ·  ") + QString::number(runtime.statistics.bitrateKbps) + QStringLiteral("k");
        return text;
    }
    case BroadcastState::connecting:
        return AppLocalizations::copy(QStringLiteral("Connecting"), QStringLiteral("กำลังเชื่อมต่อ"));
    case BroadcastState::reconnecting: {
        QString text = AppLocalizations::copy(QStringLiteral("Reconnecting…"), QStringLiteral("กำลังเชื่อมต่อใหม่…"));
        // The retry reason is optional and may quote the stream key, so it is passed through
        // maskSecrets with that key first.
        if (runtime.retryReason)
            text += QStringLiteral("  ·  ") + maskSecrets(*runtime.retryReason, {values.channel.config.streamKey});
        return text;
    }
    case BroadcastState::error:
        return AppLocalizations::copy(QStringLiteral("Error"), QStringLiteral("ข้อผิดพลาด"));
    // Idle falls through to the checks below: a hint first, then the URL, and only then the word
    // Idle.
    case BroadcastState::idle:
        break;
    }
    if (values.hint)
        return AppLocalizations::copy(QStringLiteral("Tap the row to configure"), QStringLiteral("แตะแถวเพื่อตั้งค่า"));
    // An empty URL means nothing has been configured, so the row just reads Idle.
    const QString url = values.channel.config.rtmpUrl();
    if (!url.isEmpty())
        return maskKeyInUrl(url, values.channel.config.streamKey);
    return AppLocalizations::copy(QStringLiteral("Idle"), QStringLiteral("ว่าง"));
}

QString ChannelRow::startStopLabel(const ChannelRowValues& values)
{
    // A channel with a hint offers no start/stop at all; otherwise the order is stop when active,
    // retry after an error, start in any other case.
    if (values.hint)
        return {};
    if (values.runtime.isActive())
        return AppLocalizations::copy(QStringLiteral("Stop this channel"), QStringLiteral("หยุดช่องนี้"));
    if (values.runtime.state == BroadcastState::error)
        return AppLocalizations::copy(QStringLiteral("Retry this channel"), QStringLiteral("ลองใหม่ช่องนี้"));
    return AppLocalizations::copy(QStringLiteral("Start this channel"), QStringLiteral("เริ่มช่องนี้"));
}

void ChannelRow::setValues(const ChannelRowValues& values)
{
    // Computed before _values is overwritten, because the comparison needs the old flag. An empty
    // name label also counts as a change, which covers the first call.
    const bool activeChanged = values.isActive != _values.isActive || _name->fullText().isEmpty();
    _values = values;
    const BroadcastState state = values.runtime.state;
    _dot->setFlags(state == BroadcastState::live, state == BroadcastState::connecting,
                   state == BroadcastState::reconnecting, state == BroadcastState::error, values.hint != nullptr);

    _name->setFullText(values.channel.name);
    // Only the active row gets a purple name and the pencil mark.
    const QRgb nameColour = values.isActive ? RadioStyle::kPurple : RadioStyle::kText;
    RadioStyle::setCss(_name, QStringLiteral("color: %1; font-weight: bold;").arg(RadioStyle::css(nameColour)));
    _pencil->setVisible(values.isActive);

    _status->setFullText(_statusLabel(values));
    QString statusCss = QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey));
    // Live uses red monospace text. The else branch resets the font because an earlier live state
    // may have left it monospace.
    if (state == BroadcastState::live) {
        statusCss = QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kRed));
        _status->setFont(RadioStyle::monospace(0.85));
    } else {
        _status->setFont(RadioStyle::scaled(font(), 0.85));
        if (state == BroadcastState::error)
            statusCss = QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kLightRed));
        else if (state == BroadcastState::reconnecting)
            statusCss = QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kOrange));
        else if (state != BroadcastState::connecting && values.hint)
            statusCss = QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kLightRed, 0.75));
    }
    RadioStyle::setCss(_status, statusCss);

    _switch->setCheckedQuietly(values.channel.isEnabled);
    IconControl::setName(_switch, values.channel.isEnabled
                            ? AppLocalizations::copy(QStringLiteral("Disable this RTMP channel"),
                                                     QStringLiteral("ปิดใช้ช่อง RTMP นี้"))
                            : AppLocalizations::copy(QStringLiteral("Enable this RTMP channel"),
                                                     QStringLiteral("เปิดใช้ช่อง RTMP นี้")));
    // The tint restarts from wherever it is, so a half-finished fade at 0.4 runs back from 0.4
    // rather than jumping. Before the first start the current value is invalid and counts as 0.
    if (activeChanged) {
        _tint.stop();
        _tint.setStartValue(_tint.currentValue().isValid() ? _tint.currentValue().toDouble() : 0.0);
        _tint.setEndValue(values.isActive ? 1.0 : 0.0);
        _tint.start();
    }
}

QString ChannelRow::statusText() const
{
    return _status->fullText();
}

QString ChannelRow::nameText() const
{
    return _name->fullText();
}

void ChannelRow::_openMenu()
{
    // A menu still open from an earlier click is removed before the new one is built.
    if (_menu)
        _menu->deleteLater();
    _menu = new PopupMenu(this);
    // Deleting itself on close lets the QPointer return null from menu() once the menu is gone.
    _menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = _channelId;
    const QString startStop = startStopLabel(_values);
    // The start/stop entry is left out when the label is empty, leaving only Rename and Delete.
    if (!startStop.isEmpty()) {
        connect(_menu->addEntry(startStop, QStringLiteral("startstop")), &QAction::triggered, this,
                [this, id]() { emit startStopRequested(id); });
    }
    connect(_menu->addEntry(AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")),
                            QStringLiteral("rename")),
            &QAction::triggered, this, [this, id]() { emit renameRequested(id); });
    connect(_menu->addDangerEntry(AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")),
                                  QStringLiteral("delete")),
            &QAction::triggered, this, [this, id]() { emit deleteRequested(id); });
    _menu->popupBelow(_menuButton);
}

void ChannelRow::mouseReleaseEvent(QMouseEvent* event)
{
    // A release outside the row, after dragging away from the press, selects nothing. The base
    // handler still runs in every case.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit selectRequested(_channelId);
    QFrame::mouseReleaseEvent(event);
}

void ChannelRow::paintEvent(QPaintEvent* event)
{
    const qreal tint = _tint.currentValue().isValid() ? _tint.currentValue().toDouble() : 0.0;
    // Example: at tint 0.5 the fill is purple at 0.04 opacity. At 0 nothing is drawn, and the
    // frame's own painting runs afterwards on top.
    if (tint > 0.0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(RadioStyle::color(RadioStyle::kPurple, 0.08 * tint));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    QFrame::paintEvent(event);
}

}  // namespace vlm::app
