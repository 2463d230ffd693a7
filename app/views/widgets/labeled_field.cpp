/*
 * Builds the stream editor's field: a small, bold, letter-spaced grey label above a SyncedLineEdit
 * in a monospace face. The edit has a grey leading icon and a stylesheet with a tinted fill and
 * rounded corners. The label is the edit's buddy, so its mnemonic moves the focus into the field.
 */
#include "labeled_field.h"

#include "theme/view_style.h"
#include "views/widgets/line_edit_button.h"
#include "views/widgets/synced_line_edit.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

LabeledField::LabeledField(const QString& label, const QString& hint, GlyphIcon::Kind icon, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _label = new QLabel(label, this);
    QFont labelFont = ViewStyle::scaled(_label->font(), 0.75, QFont::Bold);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    _label->setFont(labelFont);
    _label->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    layout->addWidget(_label);
    _field = new SyncedLineEdit(this);
    _field->setPlaceholderText(hint);
    _field->setFont(ViewStyle::monospace());
    // The leading icon is only decoration, so clicks on it fall through to the text.
    LineEditButton::markDecorative(
        _field->addAction(GlyphIcon::icon(icon, ViewStyle::color(ViewStyle::kGrey)), QLineEdit::LeadingPosition));
    // The 1 px transparent border keeps the box the same size when focus paints a purple one.
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid transparent; border-radius: 10px;"
                                         " padding: 7px 6px; color: %2; }"
                                         "QLineEdit:focus { border: 1px solid %3; }")
                              .arg(ViewStyle::css(ViewStyle::kGrey, 0.08), ViewStyle::css(ViewStyle::kText),
                                   ViewStyle::css(ViewStyle::kPurple)));
    _label->setBuddy(_field);
    layout->addWidget(_field);
}

// The action has no text; LineEditButton takes its name from the tooltip, and the button is
// parented to the field.
QAction* LabeledField::addTrailingAction(const QIcon& icon, const QString& toolTip)
{
    auto* action = new QAction(icon, QString(), _field);
    action->setToolTip(toolTip);
    new LineEditButton(action, _field);
    return action;
}

}  // namespace vlm::app
