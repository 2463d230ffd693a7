/*
 * Gives a captioned text setting one editor, picked by lines. Exactly one of _line and _block is
 * non-null. setValue, text() and editor() check _line to choose between them, and both editors
 * forward to the same textEdited signal.
 */
#include "text_row.h"

#include "theme/view_style.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/synced_text_edit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

TextRow::TextRow(const QString& label, int lines, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = ViewStyle::caption(label, this);
    layout->addWidget(caption);
    // Any count of 1 or less, including 0 or a negative value, gives a one-line edit.
    if (lines <= 1) {
        _line = new SyncedLineEdit(this);
        connect(_line, &QLineEdit::textEdited, this, &TextRow::textEdited);
        caption->setBuddy(_line);
        layout->addWidget(_line);
        return;
    }
    _block = new SyncedTextEdit(this);
    // Tab then moves the focus instead of typing a tab into the text.
    _block->setTabChangesFocus(true);
    const int lineHeight = _block->fontMetrics().lineSpacing();
    // With a line spacing of 17 and 3 lines, the field is 17 × 3 + 14 = 65 px high.
    _block->setFixedHeight(lineHeight * lines + 14);
    connect(_block, &SyncedTextEdit::textEdited, this, &TextRow::textEdited);
    caption->setBuddy(_block);
    layout->addWidget(_block);
}

void TextRow::setValue(const QString& value)
{
    if (_line)
        _line->follow(value);
    else
        _block->follow(value);
}

QString TextRow::text() const
{
    return _line ? _line->text() : _block->toPlainText();
}

QWidget* TextRow::editor() const
{
    return _line ? static_cast<QWidget*>(_line) : static_cast<QWidget*>(_block);
}

}  // namespace vlm::app
