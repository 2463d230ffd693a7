/*
 * Builds a ModalDialog with a wrapped plain-text body and two actions: cancel rejects and the
 * destructive confirmation accepts. ask presents such a dialog and lets the caller await the
 * answer as a coroutine.
 */
#include "confirm_dialog.h"

#include "theme/app_theme.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/widget_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

ConfirmDialog::ConfirmDialog(const QString& title, const QString& text, const QString& confirmLabel)
    : ModalDialog(title)
{
    setObjectName(QStringLiteral("confirmDialog"));
    auto* body = new QLabel(text, this);
    body->setObjectName(QStringLiteral("confirmText"));
    // Plain text keeps the given text literal, so markup in it is not rendered.
    body->setTextFormat(Qt::PlainText);
    body->setWordWrap(true);
    body->setFont(AppTheme::font(TextRole::bodyMedium));
    content()->addWidget(body);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("confirmCancel")), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addAction(ButtonKind::text, confirmLabel, QStringLiteral("confirmAccept"), ButtonTone::destructive),
            &QPushButton::clicked, this, &QDialog::accept);
}

QCoro::Task<bool> ConfirmDialog::ask(QWidget* context, QString title, QString text, QString confirmLabel,
                                     QString objectName)
{
    auto* dialog = new ConfirmDialog(title, text, confirmLabel);
    // An empty name keeps the default "confirmDialog".
    if (!objectName.isEmpty())
        dialog->setObjectName(objectName);
    dialog->present(context);
    const std::optional<bool> answer = co_await awaitAnswer<bool>(dialog);
    // An empty answer counts as no, so only an explicit confirmation returns true.
    co_return answer.value_or(false);
}

}  // namespace vlm::app
