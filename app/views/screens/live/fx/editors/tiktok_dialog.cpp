/*
 * Form for the TikTok overlay fields, seeded from a ProgramFx. OK settles with a TikTokSettings
 * read from the widgets at that moment. Its changes() turns the overlay fields into
 * ProgramFxChanges, while appliesFormat travels beside them for the caller. When isLive is set,
 * the "Apply TikTok format" switch starts off and cannot be changed.
 */
#include "tiktok_dialog.h"

#include "editor_rows.h"
#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/overlay_answer.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/widget_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kCaptionLines = 3;

// Every text field is stored trimmed of surrounding whitespace.
std::string trimmed(const QString& text)
{
    return text.trimmed().toStdString();
}

}  // namespace

// appliesFormat is left out here; only the overlay fields become changes.
ProgramFxChanges TikTokSettings::changes() const
{
    return {.tiktokEnabled = isEnabled,
            .tiktokHandle = handle,
            .tiktokCaption = caption,
            .tiktokActionRail = hasActionRail,
            .tiktokSoundLabel = soundLabel};
}

TikTokDialog::TikTokDialog(const ProgramFx& fx, bool isLive)
    : ModalDialog(AppLocalizations::copy(QStringLiteral("TikTok / Reels layout"),
                                         QStringLiteral("เลย์เอาต์ TikTok / Reels"))),
      _isLive(isLive)
{
    setObjectName(QStringLiteral("tiktokDialog"));
    auto* column = content();
    _handle = EditorRows::lineField(
        this, column, AppLocalizations::copy(QStringLiteral("Handle"), QStringLiteral("แฮนเดิล/ชื่อช่อง")),
        QString::fromStdString(fx.tiktokHandle), QStringLiteral("@velmorant"), QStringLiteral("tiktokHandle"));
    _handle->addAction(GlyphIcon::icon(GlyphIcon::Kind::solidPerson), QLineEdit::LeadingPosition);
    const QString captionLabel = AppLocalizations::copy(QStringLiteral("Caption"), QStringLiteral("แคปชัน"));
    column->addWidget(EditorRows::heading(captionLabel, this));
    _caption = new QPlainTextEdit(QString::fromStdString(fx.tiktokCaption), this);
    _caption->setObjectName(QStringLiteral("tiktokCaption"));
    _caption->setAccessibleName(captionLabel);
    _caption->setPlaceholderText(
        AppLocalizations::copy(QStringLiteral("What's happening… #live"), QStringLiteral("กำลังถ่ายทอดสด… #live")));
    // Tab moves on to the next field instead of inserting a tab into the caption.
    _caption->setTabChangesFocus(true);
    const int lineHeight = _caption->fontMetrics().lineSpacing();
    // Room for three lines plus a fixed 16 px; with 17 px line spacing the box is 67 px tall.
    _caption->setFixedHeight(lineHeight * kCaptionLines + 16);
    column->addWidget(_caption);
    _sound = EditorRows::lineField(
        this, column, AppLocalizations::copy(QStringLiteral("Sound label"), QStringLiteral("ชื่อเสียง/เพลง")),
        QString::fromStdString(fx.tiktokSoundLabel),
        AppLocalizations::copy(QStringLiteral("original sound"), QStringLiteral("เสียงต้นฉบับ")),
        QStringLiteral("tiktokSound"));
    _sound->addAction(GlyphIcon::icon(GlyphIcon::Kind::note), QLineEdit::LeadingPosition);
    _actionRail = EditorRows::switchRow(
        this, column, AppLocalizations::copy(QStringLiteral("Action rail"), QStringLiteral("แถบปุ่มด้านขวา")),
        AppLocalizations::copy(QStringLiteral("Decorative like / comment / share icons"),
                               QStringLiteral("ไอคอนไลก์ / คอมเมนต์ / แชร์ (ตกแต่ง)")),
        fx.tiktokActionRail, QStringLiteral("tiktokActionRail"));
    // The note says whether the aspect will change, depending on whether the program is already
    // 9:16 portrait.
    const QString formatNote =
        fx.aspect == ProgramAspect::portrait9x16
            ? AppLocalizations::copy(QStringLiteral("Full-screen single camera"), QStringLiteral("กล้องเดียวเต็มจอ"))
            : AppLocalizations::copy(QStringLiteral("Switch to portrait 9:16, full-screen single camera"),
                                     QStringLiteral("สลับเป็นแนวตั้ง 9:16 กล้องเดียวเต็มจอ"));
    // Starts off if the overlay is already enabled; otherwise it starts on, unless the program is
    // live.
    _applyFormat = EditorRows::switchRow(
        this, column,
        AppLocalizations::copy(QStringLiteral("Apply TikTok format"), QStringLiteral("ปรับเป็นรูปแบบ TikTok")),
        formatNote, fx.tiktokEnabled ? false : !isLive, QStringLiteral("tiktokApplyFormat"));
    _applyFormat->setEnabled(!isLive);
    // Starts on whatever fx.tiktokEnabled says.
    _enabled = EditorRows::switchRow(
        this, column, AppLocalizations::copy(QStringLiteral("Show on program"), QStringLiteral("แสดงบนจอ Program")),
        {}, true, QStringLiteral("tiktokShow"));
    connect(addAction(ButtonKind::text, WidgetTexts::cancel(), QStringLiteral("tiktokCancel")), &QPushButton::clicked,
            this, &QDialog::reject);
    connect(addAction(ButtonKind::text, WidgetTexts::ok(), QStringLiteral("tiktokOk")), &QPushButton::clicked, this,
            [this]() { settle(QVariant::fromValue(settings())); });
}

TikTokSettings TikTokDialog::settings() const
{
    TikTokSettings settings;
    settings.isEnabled = _enabled->isChecked();
    settings.handle = trimmed(_handle->text());
    settings.caption = trimmed(_caption->toPlainText());
    settings.soundLabel = trimmed(_sound->text());
    settings.hasActionRail = _actionRail->isChecked();
    // Needs the switch on, the overlay shown and not live; the !_isLive test holds even if the
    // disabled switch is checked.
    settings.appliesFormat = _applyFormat->isChecked() && settings.isEnabled && !_isLive;
    return settings;
}

QCoro::Task<std::optional<TikTokSettings>> TikTokDialog::ask(QWidget* context, ProgramFx fx, bool isLive)
{
    auto* dialog = new TikTokDialog(fx, isLive);
    dialog->present(context);
    // Looks up the handle field by the object name passed to lineField, after present, and focuses
    // it.
    dialog->findChild<QLineEdit*>(QStringLiteral("tiktokHandle"))->setFocus();
    co_return co_await awaitAnswer<TikTokSettings>(dialog);
}

}  // namespace vlm::app
