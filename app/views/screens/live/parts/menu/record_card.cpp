/*
 * Builds the Record card. It shows a header icon and status pill, a large elapsed-time clock, left
 * and right input level lines and a start/stop toggle. Below them are an error line with an
 * optional Open settings button, and a footer with the recording count and a Files button. Each
 * button only runs its Actions callback through runIfSet. setState redraws the whole card from one
 * RecordingVmState, switching colours, texts and visibility on isRecording and lastError. The
 * constructor calls it with an empty state so the card starts filled, and clockText, pillText and
 * countText read the shown texts back.
 */
#include "views/screens/live/parts/menu/record_card.h"

#include "l10n/app_localizations.h"
#include "theme/view_style.h"
#include "views/screens/live/parts/menu/level_line.h"
#include "views/screens/live/parts/menu/menu_card_parts.h"
#include "views/screens/live/parts/menu/menu_texts.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
RecordCard::RecordCard(Actions actions, QWidget* parent) : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("recordCard"));
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* header = new QHBoxLayout;
    _icon = menuCardIcon(content);
    header->addWidget(_icon);
    header->addWidget(menuCardTitle(AppLocalizations::copy(QStringLiteral("Record"), QStringLiteral("อัดเสียง")), content), 1);
    _pill = menuStatusPill(content);
    header->addWidget(_pill);
    column->addLayout(header);
    _clock = new QLabel(content);
    _clock->setObjectName(QStringLiteral("recordClock"));
    _clock->setAlignment(Qt::AlignCenter);
    QFont clockFont = _clock->font();
    clockFont.setPixelSize(34);
    clockFont.setBold(true);
    // Monospace, so the clock keeps its width as the digits change.
    clockFont.setFamily(QStringLiteral("monospace"));
    clockFont.setStyleHint(QFont::Monospace);
    _clock->setFont(clockFont);
    column->addWidget(_clock);
    _left = new LevelLine(AppLocalizations::copy(QStringLiteral("In L"), QStringLiteral("เข้า L")), content);
    _right = new LevelLine(AppLocalizations::copy(QStringLiteral("In R"), QStringLiteral("เข้า R")), content);
    column->addWidget(_left);
    column->addWidget(_right);
    _toggle = themeButton(ButtonKind::filled, {}, content);
    _toggle->setObjectName(QStringLiteral("recordToggle"));
    connect(_toggle, &QPushButton::clicked, this, [this]() { runIfSet(_actions.toggle); });
    column->addWidget(_toggle);
    _error = new QLabel(content);
    _error->setObjectName(QStringLiteral("recordError"));
    _error->setWordWrap(true);
    _error->setTextFormat(Qt::PlainText);
    // The error text uses red lightened by menuInk so it reads on the dark card.
    _error->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(ViewStyle::css(menuInk(ViewStyle::kRed))));
    column->addWidget(_error);
    // Its visibility is set only by setState.
    _settings = themeButton(ButtonKind::outlined,
                            AppLocalizations::copy(QStringLiteral("Open settings"), QStringLiteral("เปิดการตั้งค่า")), content);
    _settings->setObjectName(QStringLiteral("recordOpenSettings"));
    _settings->setIcon(GlyphIcon::icon(GlyphIcon::Kind::settings));
    connect(_settings, &QPushButton::clicked, this, [this]() { runIfSet(_actions.openPermissionSettings); });
    column->addWidget(_settings);
    auto* footer = new QHBoxLayout;
    _count = new QLabel(content);
    _count->setObjectName(QStringLiteral("recordCount"));
    ViewStyle::mute(_count, QStringLiteral("font-size: 12px;"));
    footer->addWidget(_count, 1);
    QPushButton* files = themeButton(ButtonKind::text, AppLocalizations::copy(QStringLiteral("Files"), QStringLiteral("ไฟล์")), content);
    files->setObjectName(QStringLiteral("recordFiles"));
    files->setIcon(GlyphIcon::icon(GlyphIcon::Kind::folder));
    connect(files, &QPushButton::clicked, this, [this]() { runIfSet(_actions.openRecordings); });
    footer->addWidget(files);
    column->addLayout(footer);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(menuCardFrame(content, this));
    // Runs last, once every widget it touches exists.
    setState({});
}

void RecordCard::setState(const RecordingVmState& state)
{
    const QRgb red = ViewStyle::kRed;
    // The header dot is red while recording and grey at rest.
    setMenuCardIcon(_icon, GlyphIcon::Kind::dot, state.isRecording ? red : ViewStyle::kGrey);
    setMenuStatusPill(_pill, state.isRecording ? AppLocalizations::copy(QStringLiteral("REC"), QStringLiteral("กำลังอัด"))
                                               : AppLocalizations::copy(QStringLiteral("Ready"), QStringLiteral("พร้อม")),
                      state.isRecording ? red : ViewStyle::kGrey);
    _clock->setText(formatClock(state.elapsedSeconds));
    // At rest the clock takes the surface's own text colour, so it reads on light and dark sheets.
    ViewStyle::setCss(_clock, state.isRecording ? QStringLiteral("color: %1;").arg(ViewStyle::css(menuInk(red))) : QString());
    _left->setLevel(state.inputLeft);
    _right->setLevel(state.inputRight);
    _toggle->setText(state.isRecording ? AppLocalizations::copy(QStringLiteral("Stop recording"), QStringLiteral("หยุดอัด"))
                                       : AppLocalizations::copy(QStringLiteral("Start recording"), QStringLiteral("เริ่มอัด")));
    _toggle->setIcon(GlyphIcon::icon(state.isRecording ? GlyphIcon::Kind::stop : GlyphIcon::Kind::dot, Qt::white));
    // A red fill while recording; the empty sheet returns the button to its theme look.
    _toggle->setStyleSheet(state.isRecording ? QStringLiteral("QPushButton { background: %1; color: white; }").arg(ViewStyle::css(red))
                                             : QString());
    _error->setVisible(state.lastError.has_value());
    // value_or gives an empty string when there is no error, and the label is hidden then.
    _error->setText(QString::fromStdString(state.lastError.value_or(std::string())));
    // Open settings appears only for an error that also needs microphone settings;
    // needsMicSettings on its own shows nothing.
    _settings->setVisible(state.lastError.has_value() && state.needsMicSettings);
    // The file count is cast to int, so 0 files reads "0 recordings" and 1 reads "1 recording".
    _count->setText(recordingCountText(int(state.files.size())));
}

QString RecordCard::clockText() const
{
    return _clock->text();
}

QString RecordCard::pillText() const
{
    // Text after the pill's bullet prefix, for example REC or Ready.
    return _pill->text().mid(2);
}

QString RecordCard::countText() const
{
    return _count->text();
}

}  // namespace vlm::app
