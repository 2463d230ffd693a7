#include "labeled_field.h"

#include "views/screens/radio/radio_style.h"
#include "views/widgets/synced_line_edit.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

LabeledField::LabeledField(const QString& label, const QString& hint, RadioGlyph::Kind icon, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _label = new QLabel(label, this);
    QFont labelFont = RadioStyle::scaled(_label->font(), 0.75, QFont::Bold);
    labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
    _label->setFont(labelFont);
    _label->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(_label);
    _field = new SyncedLineEdit(this);
    _field->setPlaceholderText(hint);
    _field->setFont(RadioStyle::monospace());
    _field->addAction(RadioGlyph::icon(icon, RadioStyle::color(RadioStyle::kGrey)), QLineEdit::LeadingPosition);
    _field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: 1px solid transparent; border-radius: 10px;"
                                         " padding: 7px 6px; color: %2; }"
                                         "QLineEdit:focus { border: 1px solid %3; }")
                              .arg(RadioStyle::css(RadioStyle::kGrey, 0.08), RadioStyle::css(RadioStyle::kText),
                                   RadioStyle::css(RadioStyle::kPurple)));
    _label->setBuddy(_field);
    layout->addWidget(_field);
}

QAction* LabeledField::addTrailingAction(const QIcon& icon, const QString& toolTip)
{
    QAction* action = _field->addAction(icon, QLineEdit::TrailingPosition);
    action->setToolTip(toolTip);
    return action;
}

}  // namespace vlm::app
