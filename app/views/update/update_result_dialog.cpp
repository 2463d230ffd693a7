/*
 * Fills the dialog with one plain-text line holding the message, trimmed by shownText, and a
 * single "Close" action wired to QDialog::reject.
 */
#include "update_result_dialog.h"

#include "update_dialog_frame.h"
#include "update_texts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

UpdateResultDialog::UpdateResultDialog(const QString& title, const QString& message) : ModalDialog(title)
{
    setObjectName(QStringLiteral("updateResultDialog"));
    UpdateDialogFrame frame(this);
    frame.content->addWidget(frame.line(shownText(message), QStringLiteral("updateResultMessage")));
    connect(frame.action(ButtonKind::text, UpdateTexts::close(), QStringLiteral("updateResultClose")),
            &QPushButton::clicked, this, &QDialog::reject);
}

}  // namespace vlm::app
