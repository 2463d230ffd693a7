/*
 * Builds the card an unpaired node uses to offer itself. It has two alternative forms, the
 * six-digit code or the QR with its connect code, stacked above a status line, this device's
 * address and three buttons. The constructor lays everything out once and wires the buttons to the
 * caller's Actions. showState then takes each view-model state, switches between the forms, fills
 * in the texts and recolours the status. Which form shows depends only on whether the state yields
 * a local pairing ticket, so both forms are built up front and only hidden or shown.
 */
#include "views/screens/camera/node/pairing_card.h"

#include "theme/app_theme.h"
#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/screens/camera/node/camera_switch.h"
#include "views/screens/camera/node/node_camera_rules.h"
#include "views/screens/camera/node/node_camera_texts.h"
#include "views/screens/camera/node/overlay_icon_button.h"
#include "views/widgets/qr_code_view.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// Makes the card's centred, wrapping plain-text lines; the colour goes into a style sheet with a
// transparent background so the card's translucent fill shows behind each line.
QLabel* cardTextLine(QWidget* parent, TextRole role, const QString& color, int weight = 400)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(AppTheme::font(role, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(color));
    return label;
}

QFont cardFigures(int pixelSize, double letterSpacing)
{
    // Starts from the system fixed-pitch font so every digit takes the same width and a code does
    // not shift sideways when it changes.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

}  // namespace

PairingCard::PairingCard(Actions actions, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pairingCard"));
    // Alpha 150 keeps the card readable over the live picture while the picture still shows
    // through it.
    setStyleSheet(QStringLiteral("QFrame#pairingCard { background: rgba(0, 0, 0, 150);"
                                 " border: 1px solid rgba(255, 255, 255, 40); border-radius: 16px; }"));
    // A fixed width lets the wrapped lines ask for their height, so the QR box is never squeezed.
    setFixedWidth(380);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 12);
    column->setSpacing(8);

    _codeForm = new QWidget(this);
    auto* codeColumn = new QVBoxLayout(_codeForm);
    codeColumn->setContentsMargins(0, 0, 0, 0);
    QLabel* codeLabel = cardTextLine(_codeForm, TextRole::labelLarge, QStringLiteral("rgba(255, 255, 255, 190)"));
    codeLabel->setText(NodeCameraTexts::pairingCode());
    codeColumn->addWidget(codeLabel);
    _digits = cardTextLine(_codeForm, TextRole::displaySmall, QStringLiteral("white"));
    _digits->setObjectName(QStringLiteral("pairingDigits"));
    // Replaces the theme font that cardTextLine set with the fixed-pitch one; 10 px letter spacing
    // spreads the six digits apart so they are easy to read out.
    _digits->setFont(cardFigures(36, 10));
    codeColumn->addWidget(_digits);
    column->addWidget(_codeForm);

    _ticketForm = new QWidget(this);
    auto* ticketColumn = new QVBoxLayout(_ticketForm);
    ticketColumn->setContentsMargins(0, 0, 0, 0);
    ticketColumn->setSpacing(6);
    QLabel* scan = cardTextLine(_ticketForm, TextRole::bodyMedium, QStringLiteral("rgba(255, 255, 255, 220)"));
    scan->setText(NodeCameraTexts::scanOrReadOut());
    ticketColumn->addWidget(scan);
    auto* whiteBox = new QFrame(_ticketForm);
    whiteBox->setObjectName(QStringLiteral("qrBox"));
    whiteBox->setStyleSheet(QStringLiteral("QFrame#qrBox { background: white; border-radius: 8px; }"));
    auto* boxLayout = new QVBoxLayout(whiteBox);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    // SetFixedSize sizes the white box to the QR plus its 8 px margins, 148 px square (132 + 2 ×
    // 8), whatever width the column offers.
    boxLayout->setSizeConstraint(QLayout::SetFixedSize);
    _qr = new QrCodeView(kQrSide, whiteBox);
    boxLayout->addWidget(_qr);
    // Centre alignment keeps the white box from stretching to the card's width.
    ticketColumn->addWidget(whiteBox, 0, Qt::AlignHCenter);
    QLabel* connectLabel = cardTextLine(_ticketForm, TextRole::labelMedium, QStringLiteral("rgba(255, 255, 255, 170)"));
    connectLabel->setText(NodeCameraTexts::connectCode());
    ticketColumn->addWidget(connectLabel);
    _connectCode = cardTextLine(_ticketForm, TextRole::titleLarge, QStringLiteral("white"));
    _connectCode->setObjectName(QStringLiteral("connectCode"));
    _connectCode->setFont(cardFigures(22, 3));
    // Selectable so the connect code can be copied with the mouse.
    _connectCode->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ticketColumn->addWidget(_connectCode);
    column->addWidget(_ticketForm);

    // No colour is set here; showState sets the status colour on every call from the warning flag.
    _status = cardTextLine(this, TextRole::bodySmall, QString());
    _status->setObjectName(QStringLiteral("pairingStatus"));
    column->addWidget(_status);
    _address = cardTextLine(this, TextRole::bodySmall, QStringLiteral("rgba(255, 255, 255, 160)"));
    _address->setObjectName(QStringLiteral("thisDeviceAddress"));
    _address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(_address);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* regenerate = new OverlayIconButton(GlyphIcon::Kind::refresh, NodeCameraTexts::regenerateCode(), this);
    regenerate->setObjectName(QStringLiteral("regenerateCode"));
    // The std::function is copied into the lambda, so the button keeps working after the Actions
    // value it came from is gone.
    connect(regenerate, &QPushButton::clicked, this, [action = actions.regenerate]() { action(); });
    buttons->addWidget(regenerate);
    // The switch is kept in a member so showState can update it to the camera's on/off state; the
    // flip button needs no later update.
    _cameraSwitch = makeCameraSwitch(this, actions.toggleCamera);
    buttons->addWidget(_cameraSwitch);
    buttons->addWidget(makeFlipButton(this, actions.flip));
    buttons->addStretch(1);
    column->addLayout(buttons);
}

void PairingCard::showState(const LocalCameraVmState& state)
{
    // Computed once per call: nullopt selects the code form, and a value selects the ticket form.
    const std::optional<LocalCameraPairingTicket> ticket = state.localPairingTicket();
    // The two forms exclude each other: after each call exactly one of them is visible.
    _codeForm->setVisible(!ticket);
    _ticketForm->setVisible(ticket.has_value());
    // The digits are set even while their form is hidden, so switching back to the code form shows
    // the current code at once.
    _digits->setText(QString::fromStdString(state.pairingCode));
    // Without a ticket, the QR and connect code keep their last text; their form is hidden then.
    if (ticket) {
        _qr->setText(QString::fromStdString(ticket->toUri()));
        _connectCode->setText(QString::fromStdString(ticket->toConnectCode()));
    }
    const NodeCameraRules::StatusLine status = NodeCameraRules::pairingStatus(state);
    _status->setText(status.text);
    // The style sheet is rebuilt on every call because the colour switches between warning and
    // quiet along with the status.
    _status->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;")
                               .arg(QColor::fromRgba(status.isWarning ? NodeCameraRules::kWarningColor
                                                                      : NodeCameraRules::kQuietColor)
                                        .name()));
    // An empty address hides the line; the text is still set, so the line is current once an
    // address arrives.
    _address->setVisible(!state.localAddress.empty());
    _address->setText(NodeCameraTexts::thisDevice(QString::fromStdString(state.localAddress)));
    showCameraSwitch(_cameraSwitch, state.nodeCameraOff);
}

}  // namespace vlm::app
