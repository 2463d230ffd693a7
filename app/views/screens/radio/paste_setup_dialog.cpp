/*
 * Shows a modal dialog with a multi-line field where the user pastes a server URL and a stream key
 * together, and hands back the pasted text. ask creates and presents the dialog and then awaits
 * its answer. OK settles with the field's text exactly as typed, and Cancel rejects. Nothing here
 * splits the text into the two values.
 */
#include "paste_setup_dialog.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/widget_texts.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PasteSetupDialog::PasteSetupDialog(const QString& initialText)
    : ModalDialog(AppLocalizations::copy(QStringLiteral("Paste setup"), QStringLiteral("วางลิงก์")))
{
    setObjectName(QStringLiteral("pasteSetupDialog"));
    auto* text = new QLabel(
        AppLocalizations::copy(
            QStringLiteral("Paste the Server URL and Stream key together (from TikTok LIVE Studio, YouTube, Twitch…). "
                           "We'll fill both fields for you."),
            QStringLiteral("วาง Server URL และ Stream key รวมกัน (จาก TikTok LIVE Studio, YouTube, Twitch…) "
                           "แล้วระบบจะกรอกให้ทั้งสองช่องเอง")),
        this);
    text->setWordWrap(true);
    text->setFont(RadioStyle::scaled(text->font(), 0.9));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    content()->addWidget(text);
    _field = new QPlainTextEdit(initialText, this);
    _field->setObjectName(QStringLiteral("pasteSetupField"));
    _field->setPlaceholderText(QStringLiteral("rtmp://…/live\nstream-xxxxxxxx"));
    // Tab moves focus on to the buttons instead of inserting a tab character.
    _field->setTabChangesFocus(true);
    // Tall enough for four lines of text, plus 14 pixels for frame and padding.
    _field->setFixedHeight(_field->fontMetrics().lineSpacing() * 4 + 14);
    content()->addWidget(_field);
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("pasteCancel")), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addAction(ButtonKind::text, WidgetTexts::ok(), QStringLiteral("pasteOk")), &QPushButton::clicked, this,
            [this]() { settle(_field->toPlainText()); });
    _field->setFocus();
}

QCoro::Task<std::optional<QString>> PasteSetupDialog::ask(QWidget* context, QString initialText)
{
    auto* dialog = new PasteSetupDialog(initialText);
    dialog->present(context);
    co_return co_await awaitAnswer<QString>(dialog);
}

}  // namespace vlm::app
