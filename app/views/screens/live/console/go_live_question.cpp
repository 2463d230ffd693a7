/*
 * Builds the "Go live without video?" modal and resolves to its answer. The three buttons are
 * wired to reject or settle the dialog, awaitAnswer turns that outcome into an optional bool, and
 * only then is the dialog presented over the given context. The coroutine finishes once the dialog
 * is answered or dismissed.
 */
#include "go_live_question.h"

#include "l10n/app_localizations.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/theme_button.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

QCoro::Task<std::optional<bool>> confirmGoLiveWithoutVideo(QWidget* context)
{
    auto* dialog = new ModalDialog(AppLocalizations::copy(QStringLiteral("Go live without video?"),
                                                          QStringLiteral("ไลฟ์โดยไม่ส่งวิดีโอ?")));
    dialog->setObjectName(QStringLiteral("goLiveWithoutVideoDialog"));
    auto* text = new QLabel(
        AppLocalizations::copy(
            QStringLiteral("STREAM VIDEO is off, so viewers will hear audio over a black screen. Video is locked in at stream "
                           "start — it cannot be turned on while live."),
            QStringLiteral("ตอนนี้ปุ่ม \"ส่งวิดีโอ\" ปิดอยู่ ผู้ชมจะได้ยินแต่เสียงบนจอดำ และจะเปิดวิดีโอระหว่างไลฟ์ไม่ได้ "
                           "(ระบบตั้งค่าวิดีโอตอนเริ่มสตรีมเท่านั้น)")),
        dialog);
    text->setWordWrap(true);
    dialog->content()->addWidget(text);
    QPushButton* cancel = dialog->addAction(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")),
                                            QStringLiteral("goLiveCancel"));
    QPushButton* audioOnly = dialog->addAction(
        ButtonKind::text, AppLocalizations::copy(QStringLiteral("Audio only"), QStringLiteral("เสียงอย่างเดียว")),
        QStringLiteral("goLiveAudioOnly"));
    QPushButton* withVideo = dialog->addAction(
        ButtonKind::filled,
        AppLocalizations::copy(QStringLiteral("Turn on video & go live"), QStringLiteral("เปิดส่งวิดีโอแล้วไลฟ์")),
        QStringLiteral("goLiveWithVideo"));
    // Cancel goes through reject rather than settle, so it gives the same empty answer as the
    // other ways of dismissing the dialog.
    QObject::connect(cancel, &QPushButton::clicked, dialog, &ModalDialog::reject);
    QObject::connect(audioOnly, &QPushButton::clicked, dialog, [dialog]() { dialog->settle(false); });
    QObject::connect(withVideo, &QPushButton::clicked, dialog, [dialog]() { dialog->settle(true); });
    // The answer task is taken before present(), so whatever awaitAnswer sets up on the dialog is
    // in place before the dialog can appear and be answered.
    QCoro::Task<std::optional<bool>> answer = awaitAnswer<bool>(dialog);
    dialog->present(context);
    // Whatever runs after this await must not assume the caller's page is still there; checking
    // that is left to the caller.
    co_return co_await answer;
}

}  // namespace vlm::app
