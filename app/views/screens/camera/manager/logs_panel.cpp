/*
 * Shows the LAN event lines in a card with a clickable header, an empty text and a pool of row
 * labels. setLines keeps a copy and renders again only when the lines differ. _show grows the row
 * pool as needed and never deletes a row. It fills the first rows newest first and hides the rest.
 * A left click released on the header switches between three lines and all of them.
 */
#include "logs_panel.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/screens/radio/secret_mask.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"

#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

LogsPanel::LogsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("logsPanel"));
    auto* content = new QWidget;
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(16, 14, 16, 14));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    _header = new QWidget(content);
    _header->setObjectName(QStringLiteral("logsHeader"));
    auto* head = new QHBoxLayout(_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(8);
    auto* icon = new QLabel(_header);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::terminal, ViewStyle::color(CameraPalette::kAccent), 20));
    head->addWidget(icon);
    auto* title = new QLabel(LocalCameraTexts::lanEvents(), _header);
    title->setFont(AppTheme::font(TextRole::titleSmall, 700));
    head->addWidget(title, 1);
    _chevron = new QLabel(_header);
    _chevron->setObjectName(QStringLiteral("logsChevron"));
    head->addWidget(_chevron);
    // The panel watches its own header to catch clicks.
    _header->installEventFilter(this);
    column->addWidget(_header);

    _empty = new QLabel(LocalCameraTexts::noLanEvents(), content);
    _empty->setObjectName(QStringLiteral("logsEmpty"));
    _empty->setFont(AppTheme::font(TextRole::bodySmall));
    _empty->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    column->addWidget(_empty);
    _body = new QVBoxLayout;
    _body->setSpacing(4);
    column->addLayout(_body);
    _show();
}

void LogsPanel::setLines(const std::vector<CameraLogLine>& oldestFirst)
{
    // Identical lines are ignored, so rendering runs only on a change.
    if (oldestFirst == _lines)
        return;
    _lines = oldestFirst;
    _show();
}

QString LogsPanel::shownLine(const CameraLogLine& line)
{
    // Local wall time to the second, then the masked text; a count of 12 appends " ×12", and a
    // count of 1 adds nothing.
    const QString time = QDateTime::fromMSecsSinceEpoch(line.atWallMs).toString(QStringLiteral("HH:mm:ss"));
    QString shown = time + QStringLiteral("  ") + maskSecrets(QString::fromStdString(line.text), {});
    if (line.count > 1)
        shown += QStringLiteral(" \u00D7") + QString::number(line.count);
    return shown;
}

QStringList LogsPanel::shownLines() const
{
    QStringList shown;
    // isHidden rather than isVisible, so the answer does not depend on whether the panel itself is
    // on screen.
    for (const QLabel* row : _rows) {
        if (!row->isHidden())
            shown.append(row->text());
    }
    return shown;
}

bool LogsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // With no lines, clicks on the header are ignored, so the flag cannot change while the chevron
    // is hidden.
    if (watched == _header && event->type() == QEvent::MouseButtonRelease && !_lines.empty()) {
        const auto* release = static_cast<QMouseEvent*>(event);
        if (release->button() == Qt::LeftButton) {
            _expanded = !_expanded;
            _show();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LogsPanel::_show()
{
    const bool hasLines = !_lines.empty();
    _header->setCursor(hasLines ? Qt::PointingHandCursor : Qt::ArrowCursor);
    _chevron->setVisible(hasLines);
    _chevron->setPixmap(GlyphIcon::pixmap(_expanded ? GlyphIcon::Kind::arrowUp : GlyphIcon::Kind::arrowDown,
                                          ViewStyle::color(CameraPalette::kMuted), 18));
    _empty->setVisible(!hasLines);
    // All lines when expanded, otherwise at most three: five lines collapsed show 3, two lines
    // show 2.
    const std::size_t count = _expanded ? _lines.size() : std::min<std::size_t>(_lines.size(), kCollapsedLines);
    // Rows are only ever added; spare rows are hidden by the loop below.
    while (_rows.size() < count) {
        auto* row = new QLabel(this);
        row->setObjectName(QStringLiteral("logLine"));
        // Lines carry names and errors from the network: never read as markup.
        row->setTextFormat(Qt::PlainText);
        row->setWordWrap(true);
        row->setFont(ViewStyle::monospace(0.9));
        row->setTextInteractionFlags(Qt::TextSelectableByMouse);
        _body->addWidget(row);
        _rows.push_back(row);
    }
    for (std::size_t index = 0; index < _rows.size(); ++index) {
        const bool isShown = index < count;
        // Row 0 takes the last line, which is the newest: with five lines collapsed, the rows show
        // indexes 4, 3 and 2.
        if (isShown)
            _rows[index]->setText(shownLine(_lines[_lines.size() - 1 - index]));
        _rows[index]->setVisible(isShown);
    }
}

}  // namespace vlm::app
