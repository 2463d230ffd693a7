/*
 * Builds and drives the collapsible diagnostic log card. setValues stores the latest entries and
 * stream keys and refreshes the header. While the card is expanded, it also shows either the empty
 * text or the scrolling list. A left click released on the header flips the expanded state and
 * replays the stored values. Rows are rebuilt from scratch, each message masked through
 * maskSecrets, only when the card is expanded and the entries differ from those last built. The
 * list is then sized to fit its rows, up to kListMaxHeight.
 */
#include "logs_card.h"

#include "views/screens/radio/log_row.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/screens/radio/secret_mask.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm::app {

LogsCard::LogsCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logsCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _header = new QWidget(this);
    _header->setObjectName(QStringLiteral("logsHeader"));
    _header->setCursor(Qt::PointingHandCursor);
    // Mouse events on the header reach eventFilter, which toggles the card.
    _header->installEventFilter(this);
    auto* header = new QHBoxLayout(_header);
    header->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(_header);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::terminal, RadioStyle::color(RadioStyle::kGrey), 20));
    header->addWidget(icon);
    _title = new QLabel(_header);
    _title->setObjectName(QStringLiteral("logsTitle"));
    _title->setFont(RadioStyle::scaled(_title->font(), 1.0, QFont::DemiBold));
    header->addWidget(_title, 1);
    _clear = new QPushButton(QStringLiteral("Clear"), _header);
    _clear->setObjectName(QStringLiteral("clearLogsButton"));
    _clear->setFlat(true);
    // Clear only makes a request; the card changes only after the owner clears the logs and calls
    // setValues again.
    connect(_clear, &QPushButton::clicked, this, &LogsCard::clearRequested);
    header->addWidget(_clear);
    _arrow = new QLabel(_header);
    header->addWidget(_arrow);
    layout->addWidget(_header);

    _empty = new QLabel(QStringLiteral("No log entries yet — start broadcasting to see RTMP handshake + reconnect events."), this);
    _empty->setObjectName(QStringLiteral("logsEmptyText"));
    _empty->setWordWrap(true);
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(_empty);

    _scroll = new QScrollArea(this);
    _scroll->setObjectName(QStringLiteral("logsList"));
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _rowsHost = new QWidget(_scroll);
    _rowsLayout = new QVBoxLayout(_rowsHost);
    _rowsLayout->setContentsMargins(0, 0, 4, 0);
    _rowsLayout->setSpacing(4);
    _scroll->setWidget(_rowsHost);
    layout->addWidget(_scroll);
    // A list that grows keeps showing its newest entry.
    connect(_scroll->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { _scroll->verticalScrollBar()->setValue(maximum); });
    // Applies the collapsed, empty state so that the title, arrow and visibility are correct
    // before any data arrives.
    setValues({}, {});
}

void LogsCard::setValues(const std::vector<BroadcastLogEntry>& logs, const QStringList& streamKeys)
{
    // Kept so that toggleExpanded can redraw without new input.
    _logs = logs;
    _keys = streamKeys;
    _title->setText(QStringLiteral("Diagnostic logs (%1)").arg(logs.size()));
    _clear->setVisible(!logs.empty());
    _arrow->setPixmap(GlyphIcon::pixmap(_expanded ? GlyphIcon::Kind::arrowUp : GlyphIcon::Kind::arrowDown,
                                         RadioStyle::color(RadioStyle::kGrey), 18));
    _empty->setVisible(_expanded && logs.empty());
    _scroll->setVisible(_expanded && !logs.empty());
    // While the card is collapsed no rows are built, however many entries arrive. Comparing with
    // the entries last built avoids a rebuild on every identical update.
    if (_expanded && (!_rowsBuilt || _shownLogs != logs))
        _rebuildRows();
}

void LogsCard::toggleExpanded()
{
    _expanded = !_expanded;
    setValues(_logs, _keys);
}

QString LogsCard::headerText() const
{
    return _title->text();
}

bool LogsCard::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _header && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a release inside the header counts, so pressing and then dragging off the header
        // cancels the toggle.
        if (mouse->button() == Qt::LeftButton && _header->rect().contains(mouse->position().toPoint())) {
            toggleExpanded();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LogsCard::_rebuildRows()
{
    for (LogRow* row : _rows) {
        // Hidden first, because deleteLater removes the row only once control returns to the event
        // loop.
        row->hide();
        row->deleteLater();
    }
    _rows.clear();
    for (const BroadcastLogEntry& entry : _logs) {
        auto* row = new LogRow(entry, maskSecrets(entry.message, _keys), _rowsHost);
        _rowsLayout->addWidget(row);
        // Shown now, so that the list's height below counts it.
        row->show();
        _rows.push_back(row);
    }
    _shownLogs = _logs;
    _rowsBuilt = true;
    _fitList();
}

void LogsCard::_fitList()
{
    // As high as the rows need, up to the limit; then it scrolls, opened at the newest.
    _rowsHost->adjustSize();
    const int needed = _rowsLayout->sizeHint().height();
    // Rows needing 90 give a list 90 high with no scrolling; rows needing 600 give a list 220 high
    // that scrolls.
    _scroll->setFixedHeight(std::min(needed, kListMaxHeight));
    // Jumps to the bottom here as well, because rangeChanged does not fire when the scroll range
    // stays the same.
    _scroll->verticalScrollBar()->setValue(_scroll->verticalScrollBar()->maximum());
}

}  // namespace vlm::app
