/*
 * Builds a caption over a SyncedLineEdit and turns typed text into whole numbers through
 * parseWholeNumber. An edit is emitted only when it parses. setValue hands the number to the edit
 * as text. The matcher counts text as equal to a value when both read as the same number, so
 * "0x10" or " 16 " matches "16".
 */
#include "int_field.h"

#include "theme/view_style.h"
#include "views/widgets/synced_line_edit.h"

#include <QLabel>
#include <QVBoxLayout>

#include <limits>

namespace vlm::app {

IntField::IntField(const QString& label, QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* caption = ViewStyle::caption(label, this);
    layout->addWidget(caption);
    _ctl = new SyncedLineEdit(this);
    _ctl->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _ctl->setMatcher([](const QString& text, const QString& value) {
        const auto parsed = parseWholeNumber(text);
        return parsed.has_value() && QString::number(*parsed) == value;
    });
    caption->setBuddy(_ctl);
    layout->addWidget(_ctl);
    connect(_ctl, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (const auto value = parseWholeNumber(text))
            emit valueEdited(*value);
    });
}

void IntField::setValue(int value)
{
    _ctl->follow(QString::number(value));
}

std::optional<int> IntField::parseWholeNumber(const QString& text)
{
    QString body = text.trimmed();
    bool negative = false;
    // Only one sign is taken: "--5" leaves "-5", whose '-' then fails the digit check below.
    if (body.startsWith(QLatin1Char('+')) || body.startsWith(QLatin1Char('-'))) {
        negative = body.startsWith(QLatin1Char('-'));
        body.remove(0, 1);
    }
    int base = 10;
    // The hex prefix comes after the sign, so "-0x1F" gives -31.
    if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        body.remove(0, 2);
    }
    if (body.isEmpty())
        return std::nullopt;
    for (const QChar character : body) {
        // isDigit also accepts digits of other scripts; only ASCII 0-9 pass here.
        const bool digit = base == 10 ? character.isDigit() && character.unicode() < 128
                                      : QStringLiteral("0123456789abcdefABCDEF").contains(character);
        if (!digit)
            return std::nullopt;
    }
    bool ok = false;
    // A magnitude too large for qlonglong clears ok and yields nothing.
    const qlonglong magnitude = body.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    // The range is checked after the sign is applied, so "-2147483648" fits while "2147483648"
    // does not.
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace vlm::app
