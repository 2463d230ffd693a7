/*
 * A QLineEdit with a decorative search icon and a clear action that is visible only while there is
 * text. User edits and the clear action both emit queryEdited; clearQuery empties the field
 * without emitting it.
 */
#include "search_field.h"

#include "views/widgets/glyph_icon.h"
#include "views/widgets/line_edit_button.h"
#include "views/widgets/widget_texts.h"

#include <QAction>

namespace vlm::app {

SearchField::SearchField(const QString& hint, QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    LineEditButton::markDecorative(
        addAction(GlyphIcon::icon(GlyphIcon::Kind::search, QColor(0x6B, 0x6F, 0x84)), QLineEdit::LeadingPosition));
    _clear = new QAction(GlyphIcon::icon(GlyphIcon::Kind::close, QColor(0x6B, 0x6F, 0x84)), QString(), this);
    _clear->setToolTip(WidgetTexts::reset());
    _clear->setVisible(false);
    new LineEditButton(_clear, this);
    setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #C5C7D6; border-radius: 8px; padding: 4px; }"
                                 "QLineEdit:focus { border-color: #6C5CE7; }"));
    // textEdited fires only for user edits, not for setText or clear(), so clearQuery updates the
    // button itself.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        _updateClearButton();
        emit queryEdited(text);
    });
    connect(_clear, &QAction::triggered, this, [this]() {
        // clearQuery emits nothing, so the signal is sent here with empty text.
        clearQuery();
        emit queryEdited(QString());
    });
}

void SearchField::clearQuery()
{
    if (!text().isEmpty())
        clear();
    _updateClearButton();
}

void SearchField::setHint(const QString& hint)
{
    setPlaceholderText(hint);
    // The tooltip text is fetched again so that it follows a change of language.
    _clear->setToolTip(WidgetTexts::reset());
}

void SearchField::_updateClearButton()
{
    _clear->setVisible(!text().isEmpty());
}

}  // namespace vlm::app
