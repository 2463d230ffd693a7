/*
 * Builds the broadcast control card from top to bottom: the paste and how-to buttons, the inline
 * stream editor, a divider and title, a statistics row, and the Go Live button. The statistics row
 * stays hidden until a state arrives. Clicks on paste and on the big button are only forwarded as
 * signals, so the caller decides what they do. setValues feeds the editor, shows the statistics
 * only while live, copies the three texts and changes the button state only when it differs. The
 * how-to sheet opens over RadioStyle::sheetHost and is held in a QPointer, so a second click opens
 * nothing while one exists.
 */
#include "broadcast_control_card.h"

#include "l10n/app_localizations.h"
#include "views/screens/radio/go_live_button.h"
#include "views/screens/radio/how_to_get_key_sheet.h"
#include "views/widgets/glyph_icon.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/bottom_sheet.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// A statistic: the value in a monospaced semi-bold face above its label in small grey letters.
QWidget* statChip(QWidget* parent, const QString& label, const QString& objectName, QLabel** value)
{
    // The frame is named after the value plus "Chip", for example statDuration and
    // statDurationChip. The id selector below then styles only the frame and not the labels inside
    // it.
    auto* chip = new QFrame(parent);
    chip->setObjectName(objectName + QStringLiteral("Chip"));
    // Without this attribute the style-sheet background and rounded corners would not be painted
    // on the frame.
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: 10px; }")
                            .arg(chip->objectName(), RadioStyle::css(RadioStyle::kGrey, 0.08)));
    auto* layout = new QVBoxLayout(chip);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(0);
    *value = new QLabel(chip);
    (*value)->setObjectName(objectName);
    (*value)->setAlignment(Qt::AlignCenter);
    (*value)->setFont(RadioStyle::monospace(1.0, QFont::DemiBold));
    layout->addWidget(*value);
    auto* caption = new QLabel(label, chip);
    caption->setAlignment(Qt::AlignCenter);
    caption->setFont(RadioStyle::scaled(caption->font(), 0.8));
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    layout->addWidget(caption);
    return chip;
}

}  // namespace

BroadcastControlCard::BroadcastControlCard(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("broadcastControlCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    auto* buttons = new QHBoxLayout();
    _paste = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::paste, RadioStyle::color(RadioStyle::kPurple)),
                             AppLocalizations::copy(QStringLiteral("Paste setup"), QStringLiteral("วางลิงก์")), this);
    _paste->setObjectName(QStringLiteral("pasteSetupButton"));
    connect(_paste, &QPushButton::clicked, this, &BroadcastControlCard::pasteSetupRequested);
    _howTo = new QPushButton(GlyphIcon::icon(GlyphIcon::Kind::help, RadioStyle::color(RadioStyle::kPurple)),
                             AppLocalizations::copy(QStringLiteral("How to get key"), QStringLiteral("วิธีรับคีย์")), this);
    _howTo->setObjectName(QStringLiteral("howToGetKeyButton"));
    // The host is looked up at click time, not at construction, so the sheet covers whatever the
    // card sits in by then.
    connect(_howTo, &QPushButton::clicked, this, [this]() { _showHowToGetKey(RadioStyle::sheetHost(this)); });
    // Both buttons share one outline style and a stretch of 1, so they split the row's width
    // evenly.
    for (auto* button : {_paste, _howTo}) {
        button->setMinimumHeight(36);
        button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; border-radius: 10px; color: %2;"
                                             " padding: 4px 10px; background: transparent; }")
                                  .arg(RadioStyle::css(RadioStyle::kPurple, 0.3), RadioStyle::css(RadioStyle::kPurple)));
        buttons->addWidget(button, 1);
    }
    layout->addLayout(buttons);

    _editor = new InlineStreamConfigEditor(this);
    layout->addWidget(_editor);
    auto* divider = new QFrame(this);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(RadioStyle::css(RadioStyle::kGrey, 0.15)));
    layout->addWidget(divider);
    layout->addWidget(RadioStyle::title(
        AppLocalizations::copy(QStringLiteral("Broadcast Control"), QStringLiteral("ควบคุมการออกอากาศ")), this));

    _stats = new QWidget(this);
    auto* statsLayout = new QHBoxLayout(_stats);
    statsLayout->setContentsMargins(0, 0, 0, 0);
    // Each chip gets a stretch of 1, giving three equal columns: duration, bitrate, sent.
    statsLayout->addWidget(statChip(
                               _stats, AppLocalizations::copy(QStringLiteral("Duration"), QStringLiteral("ระยะเวลา")),
                               QStringLiteral("statDuration"), &_uptime),
                           1);
    statsLayout->addWidget(statChip(
                               _stats, AppLocalizations::copy(QStringLiteral("Bitrate"), QStringLiteral("บิตเรต")),
                               QStringLiteral("statBitrate"), &_bitrate),
                           1);
    statsLayout->addWidget(statChip(
                               _stats, AppLocalizations::copy(QStringLiteral("Sent"), QStringLiteral("ส่งแล้ว")),
                               QStringLiteral("statSent"), &_sent),
                           1);
    layout->addWidget(_stats);
    // Hidden from the start; only setValues with a live state shows it.
    _stats->hide();

    _button = new GoLiveButton(this);
    connect(_button, &GoLiveButton::clicked, this, &BroadcastControlCard::goLiveToggled);
    layout->addWidget(_button);
}

void BroadcastControlCard::setValues(const BroadcastControlValues& values)
{
    _editor->setValues(values.editor);
    const bool live = values.state == BroadcastState::live;
    _stats->setVisible(live);
    // The labels are filled even while the row is hidden, so statisticTexts returns the last
    // values whether or not they are visible.
    _uptime->setText(values.uptime);
    _bitrate->setText(values.bitrate);
    _sent->setText(values.bytesSent);
    // setState is called only on a real change, so repeated updates with the same state leave the
    // button untouched.
    if (_button->state() != values.state)
        _button->setState(values.state);
}

QStringList BroadcastControlCard::statisticTexts() const
{
    // Returned in display order: duration, bitrate, bytes sent.
    return {_uptime->text(), _bitrate->text(), _sent->text()};
}

void BroadcastControlCard::_showHowToGetKey(QWidget* host)
{
    // The QPointer turns null once the sheet object is destroyed. Until then a further click is
    // ignored instead of stacking a second sheet.
    if (_sheet)
        return;
    auto* content = new HowToGetKeySheet(host);
    _sheet = new BottomSheet(host, content);
    // The sheet is the receiver, so this connection goes away together with the sheet.
    connect(content, &HowToGetKeySheet::dismissRequested, _sheet.data(), &BottomSheet::dismiss);
}

}  // namespace vlm::app
