/*
 * Builds a one-line heading row: a small, muted, bold title followed by a horizontal rule that
 * takes all the width left over. `setTitle` and `title` write and read that same label, so the
 * heading can change after construction.
 */
#include "views/screens/live/parts/sources/section_divider.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace vlm::app {

SectionDivider::SectionDivider(const QString& title, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    // The top margin is larger than the bottom one, so the heading sits nearer the group below it.
    row->setContentsMargins(0, 6, 0, 2);
    row->setSpacing(8);
    _title = new QLabel(title, this);
    _title->setObjectName(QStringLiteral("sectionDividerTitle"));
    _title->setStyleSheet(QStringLiteral("color: #9AA0A6; font-weight: 700; font-size: 11px;"));
    row->addWidget(_title);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: rgba(255,255,255,26);"));
    // Stretch factor 1 makes the rule fill whatever width the title leaves.
    row->addWidget(line, 1);
}

void SectionDivider::setTitle(const QString& title)
{
    _title->setText(title);
}

QString SectionDivider::title() const
{
    return _title->text();
}

}  // namespace vlm::app
