/*
 * Builds a one-field naming dialog, shows it and waits for its answer; the coroutine returns the
 * trimmed name or nullopt.
 */
#include "views/screens/live/parts/quick_switch/preset_name_prompt.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QLineEdit>
#include <QPushButton>

namespace vlm::app {

QCoro::Task<std::optional<QString>> promptPresetName(QWidget* context, QString confirmLabel, QString initialText,
                                                     QString title)
{
    auto* dialog = new ModalDialog(title);
    dialog->setObjectName(QStringLiteral("presetNameDialog"));
    auto* field = new QLineEdit(initialText, dialog);
    field->setObjectName(QStringLiteral("presetNameField"));
    field->setPlaceholderText(AppLocalizations::copy(QStringLiteral("Preset name"), QStringLiteral("ชื่อ preset")));
    dialog->content()->addWidget(field);
    QPushButton* cancel = dialog->addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")),
                                            QStringLiteral("presetNameCancel"));
    QPushButton* confirm = dialog->addAction(ButtonKind::filled, confirmLabel, QStringLiteral("presetNameConfirm"));
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // Confirm and Return share one settle, which trims the text before answering, so "  Intro "
    // comes back as "Intro".
    const auto settle = [dialog, field]() { dialog->settle(field->text().trimmed()); };
    QObject::connect(confirm, &QPushButton::clicked, dialog, settle);
    QObject::connect(field, &QLineEdit::returnPressed, dialog, settle);
    dialog->present(context);
    // Focus and selectAll follow present, so typing at once replaces the whole starting text.
    field->setFocus();
    field->selectAll();
    const std::optional<QString> name = co_await awaitAnswer<QString>(dialog);
    // A cancel, or a name left blank after trimming, gives nullopt, so callers never get an empty
    // string.
    if (!name || name->isEmpty())
        co_return std::nullopt;
    co_return name;
}

}  // namespace vlm::app
