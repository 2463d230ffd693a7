/*
 * Asks for a countdown length in minutes through a modal dialog with a digits-only field and
 * Cancel, Clear and Start actions. ask builds the dialog, presents it, focuses and selects the
 * field, then awaits the answer that one of the actions settles. Clear settles 0, Start settles
 * whatever minutesOf makes of the field's text, and Cancel rejects the dialog instead of settling
 * a number.
 */
#include "countdown_dialog.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/widget_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace vlm::app {

CountdownDialog::CountdownDialog()
    : ModalDialog(AppLocalizations::copy(QStringLiteral("Countdown"), QStringLiteral("นับถอยหลัง")))
{
    setObjectName(QStringLiteral("countdownDialog"));
    const QString minutes = AppLocalizations::copy(QStringLiteral("Minutes"), QStringLiteral("นาที"));
    auto* label = new QLabel(minutes, this);
    label->setFont(AppTheme::font(TextRole::bodyMedium));
    content()->addWidget(label);
    _field = new QLineEdit(QStringLiteral("5"), this);
    _field->setObjectName(QStringLiteral("countdownMinutes"));
    _field->setAccessibleName(minutes);
    _field->setInputMethodHints(Qt::ImhDigitsOnly);
    // The pattern allows the empty string and any run of digits, so signs, spaces and decimals
    // never reach minutesOf, but an empty or very long field still can.
    _field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), _field));
    label->setBuddy(_field);
    content()->addWidget(_field);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("countdownCancel")),
            &QPushButton::clicked, this, &QDialog::reject);
    connect(addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Clear"), QStringLiteral("ล้าง")),
                      QStringLiteral("countdownClear")),
            &QPushButton::clicked, this, [this]() { settle(0); });
    connect(addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Start"), QStringLiteral("เริ่ม")),
                      QStringLiteral("countdownStart")),
            &QPushButton::clicked, this, [this]() { settle(minutesOf(_field->text())); });
}

int CountdownDialog::minutesOf(const QString& text)
{
    bool isNumber = false;
    const int minutes = text.toInt(&isNumber);
    // Traced: "" fails toInt and gives 0; "007" gives 7; "0" reads but is not positive, so 0; a
    // digit run past int's range fails toInt and also gives 0.
    return isNumber && minutes > 0 ? minutes : 0;
}

QCoro::Task<std::optional<int>> CountdownDialog::ask(QWidget* context)
{
    auto* dialog = new CountdownDialog;
    dialog->present(context);
    dialog->field()->setFocus();
    // Selecting the preset "5" lets the first keystroke replace it rather than append to it.
    dialog->field()->selectAll();
    co_return co_await awaitAnswer<int>(dialog);
}

}  // namespace vlm::app
