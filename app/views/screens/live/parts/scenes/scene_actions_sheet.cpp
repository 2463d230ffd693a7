/*
 * Builds the body of a scene's action sheet: a handle, the scene name as a title, then one
 * SheetRow per action. Each row's chosen signal is re-emitted as this widget's chosen signal,
 * carrying that row's fixed word. Callers compare the word against "update", "rename" and
 * "delete".
 */
#include "views/screens/live/parts/scenes/scene_actions_sheet.h"

#include "l10n/app_localizations.h"
#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "views/screens/sound_pads/sheet_row.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

SceneActionsSheet::SceneActionsSheet(const QString& sceneName, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("sceneActionsSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(sheetHandle(this), 0, Qt::AlignHCenter);
    auto* title = new QLabel(sceneName, this);
    title->setObjectName(QStringLiteral("sceneActionsTitle"));
    // Plain text keeps a user-typed scene name from being read as rich-text markup.
    title->setTextFormat(Qt::PlainText);
    title->setFont(AppTheme::font(TextRole::titleMedium, 700));
    title->setContentsMargins(16, 4, 16, 8);
    column->addWidget(title);
    // The array order is the on-screen order. Each word is both the row's object-name suffix and
    // the value emitted, so it must match the strings callers compare against.
    const struct {
        GlyphIcon::Kind icon;
        QRgb colour;
        QString text;
        QString word;
    } rows[] = {
        {GlyphIcon::Kind::sync, ViewStyle::kPurple,
         AppLocalizations::copy(QStringLiteral("Update to current setup"), QStringLiteral("อัปเดตเป็นค่าปัจจุบัน")),
         QStringLiteral("update")},
        {GlyphIcon::Kind::pencil, ViewStyle::kPurple,
         AppLocalizations::copy(QStringLiteral("Rename"), QStringLiteral("เปลี่ยนชื่อ")), QStringLiteral("rename")},
        {GlyphIcon::Kind::close, ViewStyle::kRed, AppLocalizations::copy(QStringLiteral("Delete"), QStringLiteral("ลบ")),
         QStringLiteral("delete")},
    };
    for (const auto& entry : rows) {
        auto* row = new SheetRow(entry.icon, entry.colour, entry.text, {}, this);
        row->setObjectName(QStringLiteral("sceneAction:") + entry.word);
        // Only the delete row's labels are recoloured red, to match its red icon.
        if (entry.word == QLatin1String("delete"))
            row->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(ViewStyle::css(ViewStyle::kRed)));
        // The word is copied out so the lambda owns it; the local rows array is gone once the
        // constructor returns.
        const QString word = entry.word;
        connect(row, &SheetRow::chosen, this, [this, word]() { emit chosen(word); });
        column->addWidget(row);
    }
}

}  // namespace vlm::app
