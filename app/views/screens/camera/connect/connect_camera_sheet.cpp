/*
 * Builds the connect-camera sheet and keeps it in step with the view model. _onState runs on each
 * change: if the paired count rose while a sheet is set, it shows a snack and settles the sheet;
 * otherwise it updates the join QR and re-renders the found cameras. _renderCameras chooses
 * between the searching box, the none-found box and the cards, using _searchTimedOut. The
 * single-shot timer sets that flag after kSearchWindowMs, and armSearchTimeout clears it.
 * connectNode and connectByCode are coroutines that check a QPointer after each await, since the
 * sheet can be destroyed while they wait.
 */
#include "views/screens/camera/connect/connect_camera_sheet.h"

#include "models/camera/local_camera_pairing_ticket.h"
#include "services/lan/pairing_address.h"
#include "theme/app_theme.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/camera/connect/connect_camera_texts.h"
#include "views/screens/camera/connect/found_camera_card.h"
#include "views/screens/camera/connect/found_cameras.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/busy_spinner.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/overlay/snack_messenger.h"
#include "views/widgets/qr_code_view.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

// The id selector limits the tint and the rounding to this frame rather than to its children.
QFrame* lightBox(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("sheetLightBox"));
    box->setStyleSheet(QStringLiteral("QFrame#sheetLightBox { background: #EEF0FB; border-radius: 14px; }"));
    return box;
}

// Plain text, so camera names and copy are never read as rich text.
QLabel* sheetText(const QString& text, QWidget* parent, TextRole role = TextRole::bodyMedium, int weight = 400)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(role, weight));
    return label;
}

// A line across the sheet with a word in its middle.
QWidget* dividerWith(const QString& text, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    // Called twice, making a fresh rule for each side of the word.
    const auto line = [row]() {
        auto* rule = new QFrame(row);
        rule->setFrameShape(QFrame::HLine);
        rule->setStyleSheet(QStringLiteral("color: #D9DCEB;"));
        return rule;
    };
    layout->addWidget(line(), 1);
    QLabel* label = sheetText(text, row, TextRole::labelMedium);
    // The word stays on one line between the two stretching rules.
    label->setWordWrap(false);
    layout->addWidget(label);
    layout->addWidget(line(), 1);
    return row;
}

}  // namespace

ConnectCameraSheet::ConnectCameraSheet(LocalCameraViewModel& camera, QWidget* parent)
    : QWidget(parent), _camera(camera), _pairedCount(camera.state().pairedNodeCount())
{
    setObjectName(QStringLiteral("connectCameraSheet"));
    setMinimumWidth(360);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);

    auto* handle = new QFrame(this);
    handle->setFixedSize(40, 4);
    handle->setStyleSheet(QStringLiteral("background: #C9CCDD; border-radius: 2px;"));
    column->addWidget(handle, 0, Qt::AlignHCenter);
    auto* titleRow = new QHBoxLayout;
    auto* link = new QLabel(this);
    link->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, QColor::fromRgba(AppTheme::kPrimary), 22));
    titleRow->addWidget(link);
    titleRow->addWidget(sheetText(ConnectCameraTexts::title(), this, TextRole::titleLarge, 700), 1);
    column->addLayout(titleRow);

    // _onState hides this block, with its "or pick a camera" divider, when there is no join
    // ticket.
    _joinBox = new QWidget(this);
    auto* joinColumn = new QVBoxLayout(_joinBox);
    joinColumn->setContentsMargins(0, 0, 0, 0);
    QFrame* joinLight = lightBox(_joinBox);
    auto* joinLightColumn = new QVBoxLayout(joinLight);
    QLabel* scan = sheetText(ConnectCameraTexts::scanThis(), joinLight);
    scan->setAlignment(Qt::AlignCenter);
    joinLightColumn->addWidget(scan);
    auto* whiteBox = new QFrame(joinLight);
    whiteBox->setObjectName(QStringLiteral("joinQrBox"));
    whiteBox->setStyleSheet(QStringLiteral("QFrame#joinQrBox { background: white; border-radius: 8px; }"));
    auto* whiteLayout = new QVBoxLayout(whiteBox);
    whiteLayout->setContentsMargins(8, 8, 8, 8);
    // The white box stays at the QR size (kJoinQrSide 168 plus 8 on each side) instead of
    // stretching.
    whiteLayout->setSizeConstraint(QLayout::SetFixedSize);
    _joinQr = new QrCodeView(kJoinQrSide, whiteBox);
    whiteLayout->addWidget(_joinQr);
    joinLightColumn->addWidget(whiteBox, 0, Qt::AlignHCenter);
    joinColumn->addWidget(joinLight);
    joinColumn->addWidget(dividerWith(ConnectCameraTexts::orPickACamera(), _joinBox));
    column->addWidget(_joinBox);

    _searchingBox = lightBox(this);
    auto* searchingRow = new QHBoxLayout(_searchingBox);
    searchingRow->addWidget(new BusySpinner(18, QColor::fromRgba(AppTheme::kPrimary), _searchingBox));
    QLabel* searching = sheetText(ConnectCameraTexts::searching(), _searchingBox);
    searching->setObjectName(QStringLiteral("searchingText"));
    searchingRow->addWidget(searching, 1);
    column->addWidget(_searchingBox);

    _noneFoundBox = lightBox(this);
    auto* noneColumn = new QVBoxLayout(_noneFoundBox);
    QLabel* noneFound = sheetText(ConnectCameraTexts::noneFound(), _noneFoundBox, TextRole::titleSmall, 700);
    noneFound->setObjectName(QStringLiteral("noneFoundText"));
    noneColumn->addWidget(noneFound);
    noneColumn->addWidget(sheetText(ConnectCameraTexts::sameWifi(), _noneFoundBox, TextRole::bodySmall));
    QPushButton* again = themeButton(ButtonKind::text, ConnectCameraTexts::searchAgain(), _noneFoundBox);
    again->setObjectName(QStringLiteral("searchAgain"));
    again->setIcon(GlyphIcon::icon(GlyphIcon::Kind::refresh, QColor::fromRgba(AppTheme::kPrimary)));
    // Pings discovery again and restarts the 9 s window, which switches the none-found box back to
    // searching.
    connect(again, &QPushButton::clicked, this, [this]() {
        launch(_camera.refreshDiscovery());
        armSearchTimeout();
    });
    noneColumn->addWidget(again, 0, Qt::AlignRight);
    column->addWidget(_noneFoundBox);

    _cards = new QWidget(this);
    _cardsLayout = new QVBoxLayout(_cards);
    _cardsLayout->setContentsMargins(0, 0, 0, 0);
    _cardsLayout->setSpacing(8);
    column->addWidget(_cards);

    column->addWidget(dividerWith(ConnectCameraTexts::orByCode(), this));
    auto* codeRow = new QHBoxLayout;
    _codeField = new QLineEdit(this);
    _codeField->setObjectName(QStringLiteral("connectCodeField"));
    _codeField->setPlaceholderText(ConnectCameraTexts::codeHint());
    _codeField->setMinimumHeight(40);
    codeRow->addWidget(_codeField, 1);
    QPushButton* connectByCodeButton = themeButton(ButtonKind::filled, ConnectCameraTexts::connect(), this);
    connectByCodeButton->setObjectName(QStringLiteral("connectByCode"));
    connectByCodeButton->setMinimumHeight(44);
    codeRow->addWidget(connectByCodeButton);
    column->addLayout(codeRow);
    // The button and Enter both launch the same coroutine with the field's current text.
    connect(connectByCodeButton, &QPushButton::clicked, this, [this]() { launch(connectByCode(_codeField->text())); });
    connect(_codeField, &QLineEdit::returnPressed, this, [this]() { launch(connectByCode(_codeField->text())); });

    _searchTimer.setSingleShot(true);
    connect(&_searchTimer, &QTimer::timeout, this, [this]() {
        _searchTimedOut = true;
        _renderCameras();
    });
    // Every change notification re-reads the whole state in _onState.
    connect(&_camera, &StateNotifierBase::changed, this, &ConnectCameraSheet::_onState);
    // The window starts before the first render, so with nothing found yet the sheet opens on the
    // searching box.
    armSearchTimeout();
    _onState();
    // After the first frame: a join token for the QR, then one discovery ping.
    QTimer::singleShot(0, this, [this]() {
        _camera.ensureJoinToken();
        launch(_camera.refreshDiscovery());
    });
}

void ConnectCameraSheet::armSearchTimeout()
{
    _searchTimedOut = false;
    // start restarts a timer that is already running, so each call gives a full new window.
    _searchTimer.start(kSearchWindowMs);
    _renderCameras();
}

void ConnectCameraSheet::_onState()
{
    const LocalCameraVmState& state = _camera.state();
    const int paired = state.pairedNodeCount();
    // exchange stores the new count and returns the old one. Example: from 1 to 2, the snack
    // shows, the sheet settles and nothing is re-rendered.
    const int before = std::exchange(_pairedCount, paired);
    // Without a sheet set, a rise only updates the stored count.
    if (paired > before && _sheet != nullptr) {
        SnackMessenger::of(this)->show(SnackMessage::timed(nullptr, ConnectCameraTexts::pairRequestSent()));
        _sheet->settle(true);
        return;
    }
    const std::optional<ControllerJoinTicket> ticket = state.controllerJoinTicket();
    _joinBox->setVisible(ticket.has_value());
    if (ticket)
        _joinQr->setText(QString::fromStdString(ticket->toUri()));
    _renderCameras();
}

void ConnectCameraSheet::_renderCameras()
{
    const std::vector<LocalCameraNode> found = foundCameras(_camera.state(), _camera.clockMs());
    // Nothing found within the window shows searching, and nothing after it shows none found. Any
    // found camera shows the cards, whether or not the window has ended.
    _searchingBox->setVisible(found.empty() && !_searchTimedOut);
    _noneFoundBox->setVisible(found.empty() && _searchTimedOut);
    _cards->setVisible(!found.empty());
    // A signature of what the cards show. For each node it lists the id, name, endpoint label and
    // a connecting flag, each followed by a newline; e.g. a node n1 named Desk that is connecting
    // adds "n1\nDesk\n<label>\n1\n".
    std::string shown;
    for (const LocalCameraNode& node : found) {
        shown += node.id + '\n' + node.name + '\n' + node.endpointLabel() + '\n'
            + (_connectingNodeIds.count(node.id) > 0 ? "1" : "0") + '\n';
    }
    if (shown == _shownCards)
        return;
    _shownCards = shown;
    // takeAt(0) returns null once the layout is empty; each card widget and its layout item are
    // deleted.
    while (QLayoutItem* item = _cardsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const LocalCameraNode& node : found) {
        // The id is captured by value, so each card's action names its own node across later
        // rebuilds.
        _cardsLayout->addWidget(new FoundCameraCard(node, _connectingNodeIds.count(node.id) > 0,
                                                    [this, id = node.id]() { launch(connectNode(id)); }, _cards));
    }
}

QCoro::Task<> ConnectCameraSheet::connectNode(std::string nodeId)
{
    // Taken before the await, because after it this may no longer exist.
    const QPointer<SnackMessenger> messenger = SnackMessenger::of(this);
    QPointer<ConnectCameraSheet> self(this);
    _connectingNodeIds.insert(nodeId);
    // The re-render marks this node's card as connecting while the pairing call runs.
    _renderCameras();
    const bool isSent = co_await _camera.pairWithDiscoveredNode(nodeId);
    // If the sheet was destroyed during the await, no member may be touched.
    if (!self)
        co_return;
    // Cleared whatever the result, so the card returns to its normal state.
    _connectingNodeIds.erase(nodeId);
    _renderCameras();
    if (isSent && messenger)
        messenger->show(SnackMessage::timed(nullptr, ConnectCameraTexts::pairRequestSentApprove()));
}

QCoro::Task<> ConnectCameraSheet::connectByCode(QString text)
{
    const QPointer<SnackMessenger> messenger = SnackMessenger::of(this);
    QPointer<ConnectCameraSheet> self(this);
    const std::optional<LocalCameraPairingTicket> ticket = PairingAddress::readTicket(text.toStdString());
    // A code that PairingAddress cannot read ends here with an error snack, and the view model is
    // never called.
    if (!ticket) {
        messenger->show(SnackMessage::timed(nullptr, ConnectCameraTexts::invalidCode(), SnackTone::error));
        co_return;
    }
    const bool isSent = co_await _camera.pairWithTicket(*ticket);
    // The snack needs a successful send and a live messenger; the sheet must also still exist.
    if (isSent && self && messenger)
        messenger->show(SnackMessage::timed(nullptr, ConnectCameraTexts::pairRequestSent()));
}

}  // namespace vlm::app
