/*
 * Lists saved recordings under a header with their count and a refresh button, showing an
 * empty-state card when there are none. setRows stores the wanted values, drops surplus rows from
 * the end, refills the rows already made in place and then calls _addRows, which makes up to
 * kFirstRows new rows at once and schedules further batches of kRowsPerTurn on a timer until every
 * wanted row exists. Each new row's signals are forwarded unchanged as the library's own signals.
 */
#include "recordings_library.h"

#include "l10n/app_localizations.h"
#include "recordings_texts.h"
#include "theme/view_style.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

namespace {

QWidget* emptyStateContent(QWidget* parent)
{
    auto* content = new QWidget(parent);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 24, 16, 24);
    layout->setSpacing(8);
    auto* icon = new QLabel(content);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::musicLibrary, ViewStyle::color(ViewStyle::kPurple, 0.6), 56));
    icon->setAlignment(Qt::AlignCenter);
    layout->addWidget(icon);
    auto* title = ViewStyle::centredLabel(AppLocalizations::copy(QStringLiteral("No recordings yet"), QStringLiteral("ยังไม่มีไฟล์อัด")),
                                          QStringLiteral("emptyTitle"), content, QString());
    title->setFont(ViewStyle::scaled(title->font(), 1.1, QFont::Bold));
    layout->addWidget(title);
    layout->addWidget(ViewStyle::centredLabel(
        AppLocalizations::copy(QStringLiteral("Tap the big mic button above to start your first."),
                               QStringLiteral("แตะปุ่มไมค์ใหญ่ด้านบนเพื่อเริ่มอัดครั้งแรก")),
        QStringLiteral("emptyHint"), content, QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey))));
    return content;
}

}  // namespace

RecordingsLibrary::RecordingsLibrary(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("recordingsLibrary"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(10);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Library"), QStringLiteral("คลังไฟล์")), this);
    title->setFont(ViewStyle::scaled(title->font(), 1.2, QFont::Bold));
    header->addWidget(title);
    _count = new QLabel(this);
    _count->setObjectName(QStringLiteral("libraryCount"));
    _count->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    header->addWidget(_count);
    header->addStretch(1);
    // Desktop Qt has no pull-to-refresh.
    _refresh = new QPushButton(QIcon(GlyphIcon::pixmap(GlyphIcon::Kind::refresh, ViewStyle::color(ViewStyle::kPurple), 18)),
                               AppLocalizations::copy(QStringLiteral("Refresh"), QStringLiteral("รีเฟรช")), this);
    _refresh->setObjectName(QStringLiteral("refreshButton"));
    _refresh->setFlat(true);
    _refresh->setCursor(Qt::PointingHandCursor);
    connect(_refresh, &QPushButton::clicked, this, &RecordingsLibrary::refreshRequested);
    header->addWidget(_refresh);
    layout->addLayout(header);
    _empty = new CardStyle(emptyStateContent(nullptr), this);
    _empty->setObjectName(QStringLiteral("emptyState"));
    layout->addWidget(_empty);
    _rowsLayout = new QVBoxLayout();
    _rowsLayout->setSpacing(8);
    layout->addLayout(_rowsLayout);
    // Starting from an empty list shows the empty state and a zero count before any data arrives.
    setRows({});
}

void RecordingsLibrary::setRows(const std::vector<RecordingRowValues>& rows)
{
    // Kept as a copy because later timer batches read from it; a newer setRows replaces it, so
    // pending batches build from the newest list.
    _wanted = rows;
    _count->setText(RecordingsTexts::savedFiles(static_cast<qsizetype>(rows.size())));
    _empty->setVisible(rows.empty());
    // Surplus rows leave from the end; they are taken out of the layout and hidden at once, while
    // deleteLater defers the actual deletion to the event loop.
    while (_rows.size() > static_cast<qsizetype>(rows.size())) {
        RecordingRow* row = _rows.takeLast();
        _rowsLayout->removeWidget(row);
        row->hide();
        row->deleteLater();
    }
    // After trimming there are at most as many rows as values, so row i simply gets value i.
    for (qsizetype index = 0; index < _rows.size(); ++index)
        _rows[index]->setValues(rows[static_cast<std::size_t>(index)]);
    // This adds up to kFirstRows beyond the rows already made: with 200 rows made and 500 wanted,
    // rows 200 to 229 are made now and the rest later.
    _addRows(kFirstRows);
}

void RecordingsLibrary::_addRows(qsizetype count)
{
    const auto wanted = static_cast<qsizetype>(_wanted.size());
    // With 500 wanted and none made: 30 now, then 180, 330, 480 and 500 on the following turns.
    const qsizetype until = std::min(wanted, _rows.size() + count);
    while (_rows.size() < until) {
        auto* row = new RecordingRow(this);
        connect(row, &RecordingRow::playRequested, this, &RecordingsLibrary::playRequested);
        connect(row, &RecordingRow::shareRequested, this, &RecordingsLibrary::shareRequested);
        connect(row, &RecordingRow::renameRequested, this, &RecordingsLibrary::renameRequested);
        connect(row, &RecordingRow::deleteRequested, this, &RecordingsLibrary::deleteRequested);
        connect(row, &RecordingRow::seekRequested, this, &RecordingsLibrary::seekRequested);
        // The current count is the index of the next value still without a row.
        row->setValues(_wanted[static_cast<std::size_t>(_rows.size())]);
        _rowsLayout->addWidget(row);
        _rows.append(row);
    }
    // A long list grows over the next turns of the event loop, each after a frame's time so
    // that layout and painting come first: the first screenful shows at once and the window
    // stays responsive.
    if (_rows.size() < wanted && !_isGrowing) {
        _isGrowing = true;
        QTimer::singleShot(kTurnPauseMs, this, [this]() {
            // Cleared before adding so that _addRows can schedule the next turn if rows are still
            // missing.
            _isGrowing = false;
            _addRows(kRowsPerTurn);
        });
    }
}

QString RecordingsLibrary::headerCount() const
{
    // The count is read back from the header label that setRows filled.
    return _count->text();
}

}  // namespace vlm::app
