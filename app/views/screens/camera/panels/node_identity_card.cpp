/*
 * Builds the Node's own card. A title row carries the status tag, and tags below show the
 * microphone and pairing. A boxed pairing code has a regenerate button, and a line names the
 * paired Main beside a forget button. The two callbacks arrive at construction and run on button
 * clicks. setValues fills every shown value at once and sets the bar colour that paintEvent draws.
 * pairingCode, mainLine and tags read back what is shown.
 */
#include "views/screens/camera/panels/node_identity_card.h"

#include "theme/view_style.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/cards/mini_tag.h"
#include "views/screens/camera/output/camera_card_painting.h"
#include "views/screens/camera/panels/panel_texts.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace vlm::app {

NodeIdentityCard::NodeIdentityCard(std::function<void()> onRegenerateCode, std::function<void()> onForgetMain,
                                   QWidget* parent)
    : QWidget(parent), _onRegenerateCode(std::move(onRegenerateCode)), _onForgetMain(std::move(onForgetMain))
{
    auto* column = new QVBoxLayout(this);
    // The left margin adds the bar width, so the content starts to the right of the coloured bar
    // that paintEvent draws.
    column->setContentsMargins(CameraCardPainting::kBarWidth + 14, 14, 14, 14);
    column->setSpacing(10);
    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::tower, QColor::fromRgba(CameraPalette::kAccent), 20));
    head->addWidget(icon);
    auto* title = new QLabel(PanelTexts::cameraNode(), this);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    head->addWidget(title, 1);
    // The status and mic tags start empty and get their text in setValues.
    _status = new MiniTag(QString(), CameraPalette::kMuted, this);
    head->addWidget(_status);
    column->addLayout(head);
    auto* tags = new QHBoxLayout;
    _mic = new MiniTag(QString(), CameraPalette::kMuted, this);
    tags->addWidget(_mic);
    _paired = new MiniTag(QString(), CameraPalette::kMuted, this);
    // The paired tag's text and colour are set once here; setValues only shows or hides it.
    _paired->setValues(PanelTexts::paired(), CameraPalette::kAccent);
    tags->addWidget(_paired);
    tags->addStretch();
    column->addLayout(tags);

    auto* codeBox = new QWidget(this);
    // The object name limits the stylesheet rule to this box. WA_StyledBackground is needed for a
    // plain QWidget to paint a stylesheet background.
    codeBox->setObjectName(QStringLiteral("pairingCodeBox"));
    codeBox->setAttribute(Qt::WA_StyledBackground);
    codeBox->setStyleSheet(QStringLiteral("#pairingCodeBox { background: #F0F2FA; border-radius: 10px; }"));
    auto* codeRow = new QHBoxLayout(codeBox);
    codeRow->setContentsMargins(12, 8, 8, 8);
    auto* codeTexts = new QVBoxLayout;
    codeTexts->setSpacing(2);
    auto* caption = new QLabel(PanelTexts::pairingCode(), codeBox);
    caption->setStyleSheet(QStringLiteral("color: #6B6F84; font-size: 11px;"));
    codeTexts->addWidget(caption);
    _code = new QLabel(codeBox);
    // Plain text and selectable by mouse, so the code can be copied by hand.
    _code->setTextFormat(Qt::PlainText);
    _code->setFont(ViewStyle::monospace(1.8, QFont::Bold));
    _code->setTextInteractionFlags(Qt::TextSelectableByMouse);
    codeTexts->addWidget(_code);
    codeRow->addLayout(codeTexts, 1);
    _regenerate = new QToolButton(codeBox);
    _regenerate->setAutoRaise(true);
    _regenerate->setIcon(GlyphIcon::icon(GlyphIcon::Kind::refresh, QColor::fromRgba(CameraPalette::kAccent)));
    _regenerate->setToolTip(PanelTexts::regenerateCode());
    codeRow->addWidget(_regenerate);
    column->addWidget(codeBox);

    auto* mainRow = new QHBoxLayout;
    _main = new ElidedLabel(this);
    _main->setTextFormat(Qt::PlainText);
    mainRow->addWidget(_main, 1);
    // The forget button is enabled only while paired, as set in setValues.
    _forget = themeButton(ButtonKind::text, PanelTexts::forgetMain(), this, ButtonTone::destructive);
    _forget->setIcon(GlyphIcon::icon(GlyphIcon::Kind::block, QColor(0xFFD63031)));
    mainRow->addWidget(_forget);
    column->addLayout(mainRow);
    // Either callback may be empty, so each click checks before calling it.
    connect(_regenerate, &QToolButton::clicked, this, [this]() {
        if (_onRegenerateCode)
            _onRegenerateCode();
    });
    connect(_forget, &QPushButton::clicked, this, [this]() {
        if (_onForgetMain)
            _onForgetMain();
    });
}

void NodeIdentityCard::setValues(Values values)
{
    _barColour = values.statusColour;
    // statusColour.rgba() gives the tag the same colour as the bar.
    _status->setValues(values.status, values.statusColour.rgba());
    _mic->setValues(PanelTexts::mic(values.micEnabled),
                    values.micEnabled ? CameraPalette::kMicGreen : CameraPalette::kMuted);
    _paired->setVisible(values.isPaired);
    _code->setText(values.pairingCode);
    // An empty mainName shows the no-Main text instead of a name.
    _main->setFullText(values.mainName.isEmpty() ? PanelTexts::noMainConnected() : PanelTexts::mainName(values.mainName));
    _forget->setEnabled(values.isPaired);
    // update repaints the bar in its new colour.
    update();
}

QString NodeIdentityCard::pairingCode() const
{
    return _code->text();
}

QString NodeIdentityCard::mainLine() const
{
    return _main->fullText();
}

QStringList NodeIdentityCard::tags() const
{
    QStringList shown;
    // Collects the text of the tags that are not hidden, in the order status, mic, paired; the
    // paired tag drops out while unpaired. isHidden is used rather than isVisible, so the result
    // holds even while the card is not on screen.
    for (MiniTag* tag : {_status, _mic, _paired}) {
        if (!tag->isHidden())
            shown.append(tag->text());
    }
    return shown;
}

void NodeIdentityCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The whole background, bar included, comes from paintBarCard in _barColour.
    CameraCardPainting::paintBarCard(painter, rect(), _barColour, 14);
}

}  // namespace vlm::app
