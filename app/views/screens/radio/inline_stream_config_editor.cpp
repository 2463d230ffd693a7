/*
 * Edits the selected channel's stream settings: a header with a title, a Ready/Setup pill and the
 * Advanced/Simple chip, the SERVER URL and STREAM KEY fields, the guide that
 * livePlatformGuideForUrl finds for the URL, and a pill showing the connect URL. Values come in
 * through setValues, which stores them, syncs both fields and recomputes every label. User edits
 * leave only as the serverUrlEdited and streamKeyEdited signals; the stored values change only
 * through setValues. One reveal toggle sets the echo mode of the key and of a server URL that
 * carries user info.
 */
#include "inline_stream_config_editor.h"

#include "l10n/app_localizations.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/labeled_field.h"
#include "views/screens/radio/live_platform_guide.h"
#include "views/screens/radio/platform_guide_panel.h"
#include "views/screens/radio/radio_style.h"
#include "views/screens/radio/secret_mask.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/overlay/snack_messenger.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// A 36 px tile, rounded by a 10 px radius, showing a white cloud glyph on a diagonal
// purple-to-teal gradient.
QLabel* gradientTile(QWidget* parent)
{
    auto* tile = new QLabel(parent);
    tile->setFixedSize(36, 36);
    tile->setAlignment(Qt::AlignCenter);
    tile->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::cloud, Qt::white, 20));
    tile->setStyleSheet(QStringLiteral("border-radius: 10px; background: qlineargradient(x1:0, y1:0, x2:1, y2:1,"
                                       " stop:0 %1, stop:1 %2);")
                            .arg(RadioStyle::css(RadioStyle::kPurple), RadioStyle::css(RadioStyle::kTeal)));
    return tile;
}

}  // namespace

InlineStreamConfigEditor::InlineStreamConfigEditor(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("streamEditor"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);

    auto* header = new QHBoxLayout();
    header->addWidget(gradientTile(this));
    auto* titles = new QVBoxLayout();
    titles->setSpacing(0);
    titles->addWidget(RadioStyle::title(
        AppLocalizations::copy(QStringLiteral("Stream Configuration"), QStringLiteral("ตั้งค่าสตรีม")), this));
    _subtitle = new QLabel(this);
    _subtitle->setObjectName(QStringLiteral("streamEditorSubtitle"));
    _subtitle->setFont(RadioStyle::scaled(_subtitle->font(), 0.85));
    _subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    titles->addWidget(_subtitle);
    header->addLayout(titles, 1);
    _statusPill = new QLabel(this);
    _statusPill->setObjectName(QStringLiteral("streamStatusPill"));
    _statusPill->setFont(RadioStyle::scaled(_statusPill->font(), 0.8, QFont::Bold));
    header->addWidget(_statusPill);
    _chip = new QPushButton(this);
    _chip->setObjectName(QStringLiteral("advancedChip"));
    _chip->setIcon(GlyphIcon::icon(GlyphIcon::Kind::tune, RadioStyle::color(RadioStyle::kPurple)));
    _chip->setCursor(Qt::PointingHandCursor);
    // The chip only reports the click; its label changes when a new advanced value reaches
    // setValues.
    connect(_chip, &QPushButton::clicked, this, &InlineStreamConfigEditor::advancedToggled);
    header->addWidget(_chip);
    layout->addLayout(header);

    _server = new LabeledField(AppLocalizations::copy(QStringLiteral("SERVER URL"), QStringLiteral("URL เซิร์ฟเวอร์")),
                               QStringLiteral("rtmp://live.example.com/live"), GlyphIcon::Kind::cloud, this);
    _server->field()->setObjectName(QStringLiteral("serverUrlField"));
    _server->field()->setInputMethodHints(Qt::ImhUrlCharactersOnly | Qt::ImhNoAutoUppercase);
    // textEdited fires only for user typing, so text set by setValues is not reported as an edit.
    // textChanged also covers programmatic changes and keeps the echo mode matched to the current
    // text.
    connect(_server->field(), &QLineEdit::textEdited, this, &InlineStreamConfigEditor::serverUrlEdited);
    connect(_server->field(), &QLineEdit::textChanged, this, [this]() { _applyServerEcho(); });
    layout->addWidget(_server);

    _guide = new PlatformGuidePanel(PlatformGuidePanel::Use::underServerField, this);
    // Stays hidden until setValues finds a guide for the URL.
    _guide->hide();
    layout->addWidget(_guide);

    _key = new LabeledField(QStringLiteral("STREAM KEY"), QStringLiteral("xxxxxxxx-xxxx-xxxx"), GlyphIcon::Kind::key, this);
    _key->field()->setObjectName(QStringLiteral("streamKeyField"));
    // The icon and tooltip start empty and are filled by _setKeyShown.
    _reveal = _key->addTrailingAction(QIcon(), QString());
    _reveal->setObjectName(QStringLiteral("revealKeyAction"));
    connect(_reveal, &QAction::triggered, this, [this]() { _setKeyShown(!_showKey); });
    connect(_key->field(), &QLineEdit::textEdited, this, &InlineStreamConfigEditor::streamKeyEdited);
    layout->addWidget(_key);
    // Must run after _reveal and _server exist, since it updates the reveal action and the server
    // field's echo mode; the key starts masked.
    _setKeyShown(false);

    _pill = new QFrame(this);
    _pill->setObjectName(QStringLiteral("connectUrlPill"));
    _pill->setAttribute(Qt::WA_StyledBackground);
    _pill->setStyleSheet(QStringLiteral("#connectUrlPill { background: %1; border-radius: 10px; }")
                             .arg(RadioStyle::css(RadioStyle::kGreen, 0.1)));
    auto* pillLayout = new QHBoxLayout(_pill);
    pillLayout->setContentsMargins(10, 4, 4, 4);
    auto* check = new QLabel(_pill);
    check->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::check, RadioStyle::color(RadioStyle::kGreen), 16));
    pillLayout->addWidget(check);
    _pillText = new ElidedLabel(_pill);
    _pillText->setObjectName(QStringLiteral("connectUrlText"));
    _pillText->setFont(RadioStyle::monospace(0.85));
    pillLayout->addWidget(_pillText, 1);
    _copy = new QToolButton(_pill);
    _copy->setObjectName(QStringLiteral("copyRtmpUrlButton"));
    _copy->setAutoRaise(true);
    _copy->setIcon(GlyphIcon::icon(GlyphIcon::Kind::copy, RadioStyle::color(RadioStyle::kText)));
    _copy->setToolTip(AppLocalizations::copy(QStringLiteral("Copy RTMP URL"), QStringLiteral("คัดลอก RTMP URL")));
    connect(_copy, &QToolButton::clicked, this, [this]() {
        // Copies the unmasked rtmpUrl, while the pill itself only shows the masked form.
        QGuiApplication::clipboard()->setText(_values.rtmpUrl);
        SnackMessenger::of(this)->showNow(SnackMessage::timed(
            this, AppLocalizations::copy(QStringLiteral("RTMP URL copied"), QStringLiteral("คัดลอก RTMP URL แล้ว"))));
    });
    pillLayout->addWidget(_copy);
    layout->addWidget(_pill);
    _pill->hide();
    // Runs last, once every widget exists, to put the editor into its empty Setup state with the
    // connect pill hidden.
    setValues(StreamEditorValues{});
}

void InlineStreamConfigEditor::setValues(const StreamEditorValues& values)
{
    // _values is stored first because _isConfigured and the copy button read it.
    _values = values;
    _server->field()->follow(values.serverUrl);
    _key->field()->follow(values.streamKey);
    // The echo mode depends on the server text just synced, so it is recomputed here.
    _applyServerEcho();

    const bool configured = _isConfigured();
    _subtitle->setText(configured ? AppLocalizations::copy(QStringLiteral("RTMP · ready to broadcast"),
                                                           QStringLiteral("RTMP · พร้อมออกอากาศ"))
                                  : AppLocalizations::copy(QStringLiteral("RTMP endpoint"), QStringLiteral("ปลายทาง RTMP")));
    const QRgb pillColour = configured ? RadioStyle::kGreen : RadioStyle::kGrey;
    _statusPill->setText(QStringLiteral("● ") + (configured ? AppLocalizations::copy(QStringLiteral("Ready"), QStringLiteral("พร้อม"))
                                                            : AppLocalizations::copy(QStringLiteral("Setup"), QStringLiteral("ตั้งค่า"))));
    RadioStyle::setCss(_statusPill, QStringLiteral("color: %1; background: %2; border-radius: 9px; padding: 2px 8px;")
                                        .arg(RadioStyle::css(pillColour), RadioStyle::css(pillColour, 0.12)));

    // The chip names the mode a click switches to: while advanced it reads "Simple", and only then
    // does it get a light purple fill.
    _chip->setText(values.advanced ? AppLocalizations::copy(QStringLiteral("Simple"), QStringLiteral("แบบง่าย"))
                                   : AppLocalizations::copy(QStringLiteral("Advanced"), QStringLiteral("ขั้นสูง")));
    RadioStyle::setCss(_chip, QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 12px; padding: 3px 10px;"
                                             " background: %2; color: %3; }")
                                  .arg(RadioStyle::css(RadioStyle::kPurple, 0.3),
                                       values.advanced ? RadioStyle::css(RadioStyle::kPurple, 0.1) : QStringLiteral("transparent"),
                                       RadioStyle::css(RadioStyle::kPurple)));

    const auto guide = livePlatformGuideForUrl(values.serverUrl);
    // With no matching guide the panel is hidden, but it keeps whatever guide it showed last.
    if (guide)
        _guide->setGuide(*guide);
    _guide->setVisible(guide.has_value());

    // The pill text has the key masked, and the pill appears only once both the server URL and the
    // key are non-empty.
    _pillText->setFullText(maskKeyInUrl(values.rtmpUrl, values.streamKey));
    _pill->setVisible(configured);
}

bool InlineStreamConfigEditor::_isConfigured() const
{
    return !_values.serverUrl.isEmpty() && !_values.streamKey.isEmpty();
}

SyncedLineEdit* InlineStreamConfigEditor::serverField() const
{
    return _server->field();
}

SyncedLineEdit* InlineStreamConfigEditor::keyField() const
{
    return _key->field();
}

QString InlineStreamConfigEditor::subtitleText() const
{
    return _subtitle->text();
}

QString InlineStreamConfigEditor::statusPillText() const
{
    return _statusPill->text();
}

QString InlineStreamConfigEditor::connectPillText() const
{
    return _pillText->fullText();
}

void InlineStreamConfigEditor::_applyServerEcho()
{
    // A password inside the address is a secret like the key: hidden until revealed.
    const bool hide = !_showKey && hasUserInfo(_server->field()->text());
    // This is called on every server text change and from _setKeyShown, because the result depends
    // on both the text and _showKey; revealing the key also reveals such a URL.
    _server->field()->setEchoMode(hide ? QLineEdit::Password : QLineEdit::Normal);
}

void InlineStreamConfigEditor::_setKeyShown(bool shown)
{
    _showKey = shown;
    _applyServerEcho();
    SyncedLineEdit* field = _key->field();
    field->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // While hidden, ImhHiddenText and ImhSensitiveData tell input methods to treat the key as a
    // secret; predictive text is off in both states.
    field->setInputMethodHints(shown ? Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase
                                     : Qt::ImhHiddenText | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    // The icon shows what a click will do: eyeOff to hide the key again, eye to show it.
    _reveal->setIcon(GlyphIcon::icon(shown ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye,
                                      RadioStyle::color(RadioStyle::kGrey)));
    _reveal->setToolTip(shown ? AppLocalizations::copy(QStringLiteral("Hide stream key"), QStringLiteral("ซ่อนสตรีมคีย์"))
                              : AppLocalizations::copy(QStringLiteral("Show stream key"), QStringLiteral("แสดงสตรีมคีย์")));
}

}  // namespace vlm::app
