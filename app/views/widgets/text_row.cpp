#include "text_row.h"

#include "theme/view_style.h"
#include "views/widgets/synced_line_edit.h"

#include <QEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace vlm::app {

TextRow::TextRow(const QString& label, int lines, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = new QLabel(label, this);
    caption->setFont(ViewStyle::scaled(caption->font(), 0.8));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(ViewStyle::kGrey)));
    layout->addWidget(caption);
    if (lines <= 1) {
        _line = new SyncedLineEdit(this);
        connect(_line, &QLineEdit::textEdited, this, &TextRow::textEdited);
        caption->setBuddy(_line);
        layout->addWidget(_line);
        return;
    }
    _block = new QPlainTextEdit(this);
    _block->setTabChangesFocus(true);
    const int lineHeight = _block->fontMetrics().lineSpacing();
    _block->setFixedHeight(lineHeight * lines + 14);
    _block->installEventFilter(this);
    connect(_block, &QPlainTextEdit::textChanged, this, [this]() {
        if (!_writing)
            emit textEdited(_block->toPlainText());
    });
    caption->setBuddy(_block);
    layout->addWidget(_block);
}

void TextRow::setValue(const QString& value)
{
    if (_line) {
        _line->follow(value);
        return;
    }
    const bool changed = !_hasValue || value != _value;
    _value = value;
    _hasValue = true;
    if ((!changed && !_pending) || _block->toPlainText() == value) {
        _pending = false;
        return;
    }
    if (_composing) {
        _pending = true;
        return;
    }
    _pending = false;
    _writing = true;
    _block->setPlainText(value);
    _writing = false;
}

QString TextRow::text() const
{
    return _line ? _line->text() : _block->toPlainText();
}

QWidget* TextRow::editor() const
{
    return _line ? static_cast<QWidget*>(_line) : static_cast<QWidget*>(_block);
}

bool TextRow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _block && event->type() == QEvent::InputMethod)
        _composing = !static_cast<QInputMethodEvent*>(event)->preeditString().isEmpty();
    if (watched == _block && event->type() == QEvent::FocusOut && !_composing && _hasValue &&
        _block->toPlainText() != _value) {
        _writing = true;
        _block->setPlainText(_value);
        _writing = false;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vlm::app
