/*
 * Shows the RTMP channel list under a header made of an icon, a title, a live/enabled summary and
 * an add button. The constructor only builds the header and an empty rows layout. setValues
 * recounts the summary and disables adding at the limit. It then rebuilds the rows only when the
 * channel ids or their order changed, and pushes fresh values into every row. Each row's requests
 * are re-emitted as the card's own signals with the channel id. The optional validator supplies
 * the configuration hint shown per row.
 */
#include "channel_list_card.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/channel_row.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/icon_control.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

// The validator may be empty; setValues then gives every row a null hint.
ChannelListCard::ChannelListCard(Validator validate, QWidget* parent) : QWidget(parent), _validate(std::move(validate))
{
    setObjectName(QStringLiteral("channelListCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    auto* header = new QHBoxLayout();
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tower, RadioStyle::color(RadioStyle::kPurple), 24));
    header->addWidget(icon);
    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    titles->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("RTMP Channels"), QStringLiteral("ช่อง RTMP")), this));
    _summary = new QLabel(this);
    _summary->setObjectName(QStringLiteral("channelSummary"));
    _summary->setFont(RadioStyle::scaled(_summary->font(), 0.85));
    _summary->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    titles->addWidget(_summary);
    header->addLayout(titles, 1);
    _addButton = new QToolButton(this);
    _addButton->setObjectName(QStringLiteral("addChannelButton"));
    _addButton->setIcon(GlyphIcon::icon(GlyphIcon::Kind::plusCircle, RadioStyle::color(RadioStyle::kPurple)));
    _addButton->setIconSize(QSize(24, 24));
    _addButton->setAutoRaise(true);
    IconControl::setName(_addButton, AppLocalizations::copy(QStringLiteral("Add channel"), QStringLiteral("เพิ่มช่อง")));
    IconControl::fitHitArea(_addButton);
    connect(_addButton, &QToolButton::clicked, this, &ChannelListCard::addRequested);
    header->addWidget(_addButton);
    layout->addLayout(header);
    // A nested layout keeps the rows and dividers below the header, so a rebuild can add and
    // remove them without touching the header.
    _rowsLayout = new QVBoxLayout();
    _rowsLayout->setSpacing(2);
    layout->addLayout(_rowsLayout);
}

int ChannelListCard::_liveCount(const BroadcastVmState& state)
{
    int count = 0;
    for (const auto& entry : state.runtimes.entries()) {
        if (entry.second.state == BroadcastState::live)
            ++count;
    }
    return count;
}

QString ChannelListCard::summaryText() const
{
    return _summary->text();
}

ChannelRow* ChannelListCard::rowFor(const QString& channelId) const
{
    // Linear search by id; returns null when no row shows that channel.
    for (ChannelRow* row : _rows) {
        if (row->channelId() == channelId)
            return row;
    }
    return nullptr;
}

void ChannelListCard::setValues(const BroadcastVmState& state, bool limitReached)
{
    int enabled = 0;
    for (const auto& channel : state.channels) {
        if (channel.isEnabled)
            ++enabled;
    }
    const QString live = QString::number(_liveCount(state));
    const QString total = QString::number(state.channels.size());
    const QString enabledText = QString::number(enabled);
    // Example: one live runtime, three channels, two enabled gives "1 of 3 live  ·  Enabled: 2" in
    // English; the Thai text puts the broadcasting word first.
    _summary->setText(AppLocalizations::current().isThai()
                          ? QStringLiteral("ออกอากาศ ") + live + QStringLiteral(" จาก ") + total +
                                QStringLiteral("  ·  เปิด: ") + enabledText
                          : live + QStringLiteral(" of ") + total + QStringLiteral(" live  ·  Enabled: ") + enabledText);
    // At the limit the add button is disabled instead of hidden, so the header keeps its layout.
    _addButton->setEnabled(!limitReached);

    // This must run before the loop, which indexes _rows by channel position. After it, _rows has
    // exactly one row per channel, in the same order.
    _rebuildRows(state.channels);
    for (std::size_t index = 0; index < state.channels.size(); ++index) {
        const BroadcastChannel& channel = state.channels[index];
        ChannelRowValues values;
        values.channel = channel;
        values.runtime = state.runtimeOf(channel.id);
        values.isActive = state.activeChannelId == channel.id;
        // Asked anew on every update, so a hint disappears as soon as the channel's settings
        // validate.
        values.hint = _validate ? _validate(channel.id) : nullptr;
        _rows[index]->setValues(values);
    }
}

void ChannelListCard::_rebuildRows(const std::vector<BroadcastChannel>& channels)
{
    // The rows are reused only if the count and the id at every position match. Renaming a channel
    // keeps the rows, while swapping two channels or adding one rebuilds them all.
    bool same = channels.size() == _rows.size();
    for (std::size_t index = 0; same && index < channels.size(); ++index)
        same = _rows[index]->channelId() == channels[index].id;
    if (same)
        return;
    // A row may be the sender of the signal that led here: it goes later, hidden at once.
    for (QWidget* widget : _rows) {
        widget->hide();
        widget->deleteLater();
    }
    for (QWidget* widget : _dividers) {
        widget->hide();
        widget->deleteLater();
    }
    // The vectors are cleared right after the widgets are scheduled for deletion, so no pointer to
    // a doomed widget stays in them.
    _rows.clear();
    _dividers.clear();
    for (std::size_t index = 0; index < channels.size(); ++index) {
        // Dividers go only between rows, so n channels get n - 1 dividers.
        if (index > 0) {
            auto* divider = new QFrame(this);
            divider->setFixedHeight(1);
            divider->setStyleSheet(QStringLiteral("background: %1;").arg(RadioStyle::css(RadioStyle::kGrey, 0.15)));
            _rowsLayout->addWidget(divider);
            _dividers.push_back(divider);
        }
        // The row knows only its id here; its contents come from the setValues loop that follows.
        auto* row = new ChannelRow(channels[index].id, this);
        connect(row, &ChannelRow::selectRequested, this, &ChannelListCard::selectRequested);
        connect(row, &ChannelRow::toggleEnabledRequested, this, &ChannelListCard::toggleEnabledRequested);
        connect(row, &ChannelRow::startStopRequested, this, &ChannelListCard::startStopRequested);
        connect(row, &ChannelRow::renameRequested, this, &ChannelListCard::renameRequested);
        connect(row, &ChannelRow::deleteRequested, this, &ChannelListCard::deleteRequested);
        _rowsLayout->addWidget(row);
        _rows.push_back(row);
    }
}

}  // namespace vlm::app
