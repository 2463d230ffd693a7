/*
 * Builds the advanced stream settings form and links it to a BroadcastViewModel in both
 * directions. Each control's edit signal calls one setter on the view model through a lambda that
 * captures the view model by reference, so the view model must outlive this card. setConfig pushes
 * values the other way: it sets every field from a StreamConfig, updating the codec box under a
 * QSignalBlocker and the switch through setCheckedQuietly. Every visible label comes from
 * AppLocalizations::copy, which is given an English text and a Thai text for each call.
 */
#include "advanced_config_card.h"

#include "l10n/app_localizations.h"
#include "viewmodels/broadcast_view_model.h"
#include "views/widgets/int_field.h"
#include "views/screens/radio/radio_style.h"
#include "views/widgets/synced_line_edit.h"
#include "views/widgets/text_row.h"
#include "views/widgets/toggle_switch.h"
#include "views/widgets/wheel_needs_focus.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace vlm::app {

AdvancedConfigCard::AdvancedConfigCard(BroadcastViewModel& viewModel, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("advancedConfigCard"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(RadioStyle::title(AppLocalizations::copy(QStringLiteral("Advanced"), QStringLiteral("ขั้นสูง")), this));

    auto* firstRow = new QHBoxLayout();
    _port = new IntField(AppLocalizations::copy(QStringLiteral("Port"), QStringLiteral("พอร์ต")), this);
    _port->field()->setObjectName(QStringLiteral("portField"));
    // Port edits go straight to the view model; nothing on this card clamps or checks the number
    // first.
    connect(_port, &IntField::valueEdited, this, [&viewModel](int value) { viewModel.setPort(value); });
    firstRow->addWidget(_port, 1);
    auto* codecBox = new QWidget(this);
    auto* codecLayout = new QVBoxLayout(codecBox);
    codecLayout->setContentsMargins(0, 0, 0, 0);
    codecLayout->setSpacing(2);
    auto* codecLabel = new QLabel(AppLocalizations::copy(QStringLiteral("Codec"), QStringLiteral("โคเดก")), codecBox);
    codecLabel->setFont(RadioStyle::scaled(codecLabel->font(), 0.8));
    codecLabel->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    codecLayout->addWidget(codecLabel);
    _codec = new WheelNeedsFocus<QComboBox>(codecBox);
    _codec->setObjectName(QStringLiteral("codecField"));
    // Each item stores its AudioCodec value as item data, and the handler below maps the chosen
    // index back to a codec through that data.
    _codec->addItem(QStringLiteral("AAC"), static_cast<int>(AudioCodec::aac));
    _codec->addItem(QStringLiteral("FLAC"), static_cast<int>(AudioCodec::flac));
    // QComboBox::activated fires only on a user's choice, not on setCurrentIndex from code, so the
    // updates in setConfig never call setAudioCodec.
    connect(_codec, &QComboBox::activated, this, [this, &viewModel](int index) {
        viewModel.setAudioCodec(static_cast<AudioCodec>(_codec->itemData(index).toInt()));
    });
    codecLayout->addWidget(_codec);
    firstRow->addWidget(codecBox, 1);
    layout->addLayout(firstRow);

    _bitrate = new IntField(AppLocalizations::copy(QStringLiteral("Bitrate (kbps)"), QStringLiteral("บิตเรต (kbps)")), this);
    _bitrate->field()->setObjectName(QStringLiteral("bitrateField"));
    // Bitrate edits are forwarded the same way as the port, as a plain int.
    connect(_bitrate, &IntField::valueEdited, this, [&viewModel](int value) { viewModel.setStreamBitrate(value); });
    layout->addWidget(_bitrate);

    auto* stereoRow = new QHBoxLayout();
    auto* stereoTexts = new QVBoxLayout();
    stereoTexts->setSpacing(0);
    stereoTexts->addWidget(new QLabel(AppLocalizations::copy(QStringLiteral("Stereo"), QStringLiteral("สเตอริโอ")), this));
    auto* stereoHelp = new QLabel(
        AppLocalizations::copy(QStringLiteral("When off, the encoder sums L+R into mono before publish."),
                               QStringLiteral("เมื่อปิด ตัวเข้ารหัสจะรวม L+R เป็นโมโนก่อนส่งออก")),
        this);
    stereoHelp->setWordWrap(true);
    stereoHelp->setFont(RadioStyle::scaled(stereoHelp->font(), 0.8));
    stereoHelp->setStyleSheet(QStringLiteral("color: %1;").arg(RadioStyle::css(RadioStyle::kGrey)));
    stereoTexts->addWidget(stereoHelp);
    stereoRow->addLayout(stereoTexts, 1);
    _stereo = new ToggleSwitch(this);
    _stereo->setObjectName(QStringLiteral("stereoSwitch"));
    // Each flip of the switch sends the new state straight to setStreamStereo.
    connect(_stereo, &ToggleSwitch::toggled, this, [&viewModel](bool on) { viewModel.setStreamStereo(on); });
    stereoRow->addWidget(_stereo);
    layout->addLayout(stereoRow);

    _name = new TextRow(AppLocalizations::copy(QStringLiteral("Stream name"), QStringLiteral("ชื่อสตรีม")), 1, this);
    _name->editor()->setObjectName(QStringLiteral("streamNameField"));
    // Each text edit is forwarded right away with the row's whole current text, so the view model
    // sees every intermediate value.
    connect(_name, &TextRow::textEdited, this, [&viewModel](const QString& text) { viewModel.setStreamName(text); });
    layout->addWidget(_name);
    _description = new TextRow(AppLocalizations::copy(QStringLiteral("Description"), QStringLiteral("คำอธิบาย")), 2, this);
    _description->editor()->setObjectName(QStringLiteral("streamDescriptionField"));
    connect(_description, &TextRow::textEdited, this,
            [&viewModel](const QString& text) { viewModel.setStreamDescription(text); });
    layout->addWidget(_description);
    _genre = new TextRow(AppLocalizations::copy(QStringLiteral("Genre"), QStringLiteral("แนวเพลง")), 1, this);
    _genre->editor()->setObjectName(QStringLiteral("streamGenreField"));
    connect(_genre, &TextRow::textEdited, this, [&viewModel](const QString& text) { viewModel.setStreamGenre(text); });
    layout->addWidget(_genre);
}

void AdvancedConfigCard::setConfig(const StreamConfig& config)
{
    _port->setValue(config.port);
    {
        // The blocker's scope ends at the closing brace, so the combo's signals resume before the
        // remaining fields are set.
        const QSignalBlocker blocker(_codec);
        // The index is chosen by position: FLAC maps to 1 and every other codec maps to 0 (AAC).
        // This relies on the insertion order in the constructor, so adding a codec means changing
        // both places.
        _codec->setCurrentIndex(config.audioCodec == AudioCodec::flac ? 1 : 0);
    }
    _bitrate->setValue(config.bitrate);
    _stereo->setCheckedQuietly(config.isStereo);
    // The three text rows are refreshed last, each from its own field of the config.
    _name->setValue(config.streamName);
    _description->setValue(config.streamDescription);
    _genre->setValue(config.streamGenre);
}

}  // namespace vlm::app
