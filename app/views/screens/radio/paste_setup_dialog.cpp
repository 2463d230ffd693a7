#include "paste_setup_dialog.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/radio_style.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PasteSetupDialog::PasteSetupDialog(const QString& initialText, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pasteSetupDialog"));
    const QString title = AppLocalizations::copy(QStringLiteral("Paste setup"), QStringLiteral("วางลิงก์"));
    setWindowTitle(title);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(RadioStyle::title(title, this));
    auto* text = new QLabel(
        AppLocalizations::copy(
            QStringLiteral("Paste the Server URL and Stream key together (from TikTok LIVE Studio, YouTube, Twitch…). "
                           "We'll fill both fields for you."),
            QStringLiteral("วาง Server URL และ Stream key รวมกัน (จาก TikTok LIVE Studio, YouTube, Twitch…) "
                           "แล้วระบบจะกรอกให้ทั้งสองช่องเอง")),
        this);
    text->setWordWrap(true);
    text->setMinimumWidth(340);
    text->setFont(RadioStyle::scaled(text->font(), 0.9));
    text->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(text);
    _field = new QPlainTextEdit(initialText, this);
    _field->setObjectName(QStringLiteral("pasteSetupField"));
    _field->setPlaceholderText(QStringLiteral("rtmp://…/live\nstream-xxxxxxxx"));
    _field->setTabChangesFocus(true);
    _field->setFixedHeight(_field->fontMetrics().lineSpacing() * 4 + 14);
    layout->addWidget(_field);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    auto* cancel = new QPushButton(AppLocalizations::copy(QStringLiteral("Cancel"), QStringLiteral("ยกเลิก")), this);
    cancel->setObjectName(QStringLiteral("pasteCancel"));
    auto* ok = new QPushButton(AppLocalizations::copy(QStringLiteral("OK"), QStringLiteral("ตกลง")), this);
    ok->setObjectName(QStringLiteral("pasteOk"));
    for (auto* button : {cancel, ok}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, [this]() {
        _result = _field->toPlainText();
        accept();
    });
    _field->setFocus();
}

}  // namespace vlm::app
