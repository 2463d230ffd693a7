/*
 * Static builders the graphics editors use to assemble their dialogs: headings, labelled fields,
 * switch rows, single-choice chips and a height-capped scrolling column. lineField and switchRow
 * create their widgets under the given parent and append them to the given column, so callers
 * normally pass the column that scrollColumn returned and that column's parent widget.
 * fitScrollColumn reads the content's size hint, so it has to run after every row has been added;
 * run earlier, the scroll area would size itself to a partial column.
 */
#include "editor_rows.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/widgets/flow_layout.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/toggle_switch.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace vlm::app {

QLabel* EditorRows::heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    // Plain text so titles containing angle brackets or ampersand-like markup show literally
    // instead of being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setFont(AppTheme::font(TextRole::labelLarge, 700));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurfaceVariant)));
    return label;
}

QLineEdit* EditorRows::lineField(QWidget* parent, QVBoxLayout* column, const QString& label, const QString& text,
                                 const QString& hint, const QString& objectName)
{
    QLabel* title = heading(label, parent);
    column->addWidget(title);
    auto* field = new QLineEdit(text, parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setAccessibleName(label);
    // The buddy links the heading to the field, so a mnemonic in the label moves focus to the
    // field.
    title->setBuddy(field);
    column->addWidget(field);
    return field;
}

ToggleSwitch* EditorRows::switchRow(QWidget* parent, QVBoxLayout* column, const QString& title,
                                    const QString& subtitle, bool value, const QString& objectName)
{
    auto* row = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(title, parent);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setFont(AppTheme::font(TextRole::bodyLarge, 600));
    texts->addWidget(titleLabel);
    // With an empty subtitle no second label is created and the row holds only the title beside
    // the switch.
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new QLabel(subtitle, parent);
        // The subtitle label gets the switch's object name plus "Note", so it can be looked up
        // from the switch's name.
        subtitleLabel->setObjectName(objectName + QStringLiteral("Note"));
        subtitleLabel->setTextFormat(Qt::PlainText);
        subtitleLabel->setWordWrap(true);
        subtitleLabel->setFont(AppTheme::font(TextRole::bodySmall));
        subtitleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(AppTheme::kOnSurfaceVariant)));
        texts->addWidget(subtitleLabel);
    }
    row->addLayout(texts, 1);
    auto* toggle = new ToggleSwitch(parent);
    toggle->setObjectName(objectName);
    toggle->setAccessibleName(title);
    toggle->setCheckedQuietly(value);
    row->addWidget(toggle, 0, Qt::AlignVCenter);
    column->addLayout(row);
    return toggle;
}

QWidget* EditorRows::choiceChips(const std::vector<QString>& labels, int selected, const QString& objectName,
                                 const std::function<void(int)>& choose)
{
    // The holder is created without a parent; adding it to a layout in a parented widget reparents
    // it, as the callers do.
    auto* holder = new QWidget;
    holder->setObjectName(objectName);
    auto* flow = new FlowLayout(holder, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(holder);
    // Exclusive, so checking one chip unchecks the others; if selected lies outside
    // 0..labels.size()-1, no chip starts checked.
    group->setExclusive(true);
    for (int index = 0; index < static_cast<int>(labels.size()); ++index) {
        auto* chip = new QPushButton(labels[static_cast<std::size_t>(index)], holder);
        chip->setObjectName(objectName + QStringLiteral("Chip"));
        chip->setCheckable(true);
        chip->setChecked(index == selected);
        chip->setCursor(Qt::PointingHandCursor);
        chip->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 8px; padding: 5px 12px;"
                                           " background: transparent; color: %2; }"
                                           "QPushButton:checked { background: %3; border-color: %4; color: %5; }")
                                .arg(ViewStyle::css(0xFFC5C7D6), ViewStyle::css(AppTheme::kOnSurface),
                                     ViewStyle::css(AppTheme::kPrimaryContainer), ViewStyle::css(AppTheme::kPrimary),
                                     ViewStyle::css(AppTheme::kOnPrimaryContainer)));
        // The button id is the label's index, which idClicked reports back, so choose gets
        // positions in labels, for example 2 for the third chip.
        group->addButton(chip, index);
        flow->addWidget(chip);
    }
    // choose is captured by copy, and an empty std::function is skipped rather than called.
    QObject::connect(group, &QButtonGroup::idClicked, holder, [choose](int index) {
        if (choose)
            choose(index);
    });
    return holder;
}

QVBoxLayout* EditorRows::scrollColumn(ModalDialog* dialog, int maxHeight)
{
    auto* area = new QScrollArea(dialog);
    area->setObjectName(QStringLiteral("editorScroll"));
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setMaximumHeight(maxHeight);
    // The card's white shows through.
    area->setStyleSheet(QStringLiteral("QScrollArea, QWidget#editorColumn { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    auto* inner = new QWidget(area);
    inner->setObjectName(QStringLiteral("editorColumn"));
    inner->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);
    // Set after the layout exists; with widgetResizable the inner widget follows the viewport's
    // width, and horizontal scrolling is off, so rows wrap or shrink instead.
    area->setWidget(inner);
    dialog->content()->addWidget(area);
    return column;
}

void EditorRows::fitScrollColumn(QVBoxLayout* column)
{
    QWidget* inner = column->parentWidget();
    // The walk mirrors scrollColumn: column's widget is the inner page, whose parent is the scroll
    // area's viewport, whose parent is the area itself. Any other column fails the cast and the
    // call does nothing.
    auto* area = inner ? qobject_cast<QScrollArea*>(inner->parentWidget() ? inner->parentWidget()->parentWidget()
                                                                          : nullptr)
                       : nullptr;
    if (!area)
        return;
    // Example with a 560 cap: content wanting 300 pixels gives a minimum of 300, so everything
    // shows unscrolled; content wanting 800 gives 560 and the rest scrolls.
    area->setMinimumHeight(std::min(inner->sizeHint().height(), area->maximumHeight()));
}

}  // namespace vlm::app
