/*
 * Builds the role card: a title with a transport dot, three exclusive role segments, the
 * device-name field, a text for the role and a transport status box with a retry button. One slice
 * binding covers role, transport running, reconnect delay and last error. It sets the checked
 * segment, the dot, the role text and the status, and records the role that _choose compares
 * against. A segment click asks the view model to change role, and the checked segment is then set
 * from the role the state publishes. The device name reaches the view model through a
 * DeviceNameSender, which is finished on request and in the destructor.
 */
#include "mode_card.h"

#include "theme/app_theme.h"
#include "theme/view_style.h"
#include "util/launch_task.h"
#include "viewmodels/camera/local_camera_slice.h"
#include "views/screens/camera/cards/camera_palette.h"
#include "views/screens/camera/local_camera_texts.h"
#include "views/screens/camera/manager/device_name_sender.h"
#include "views/screens/camera/manager/transport_dot.h"
#include "views/screens/camera/manager/transport_status.h"
#include "views/widgets/card_style.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {
namespace {

// Everything the binding shows; the defaulted == compares all four members.
struct TransportStatusView {
    LocalCameraRole role = LocalCameraRole::off;
    std::optional<QString> line;
    bool isRunning = false;
    std::int64_t reconnectInMs = 0;
    bool operator==(const TransportStatusView&) const = default;
};

QString roleSegmentStyle()
{
    // The off and node segments get the outer rounded ends through their object names; a checked
    // segment gets a tinted fill and bold accent text.
    return QStringLiteral("QPushButton { border: 1px solid %1; padding: 8px 12px; background: white; color: %2; }"
                          " QPushButton:checked { background: %3; color: %4; font-weight: 700; }"
                          " QPushButton#segment_off { border-top-left-radius: 20px; border-bottom-left-radius: 20px; }"
                          " QPushButton#segment_node { border-top-right-radius: 20px; border-bottom-right-radius: 20px; }")
        .arg(ViewStyle::css(CameraPalette::kAccent, 0.35), ViewStyle::css(CameraPalette::kDark),
             ViewStyle::css(CameraPalette::kAccent, 0.14), ViewStyle::css(CameraPalette::kAccent));
}

QString roleDescription(LocalCameraRole role)
{
    switch (role) {
    case LocalCameraRole::node:
        return LocalCameraTexts::nodeRoleText();
    case LocalCameraRole::main:
        return LocalCameraTexts::mainRoleText();
    case LocalCameraRole::off:
        break;
    }
    // Off, and any value not listed above, falls through to the off text.
    return LocalCameraTexts::offRoleText();
}

}  // namespace

ModeCard::ModeCard(LocalCameraViewModel& camera, QWidget* parent) : QWidget(parent), _camera(camera)
{
    setObjectName(QStringLiteral("modeCard"));
    auto* content = new QWidget;
    auto* card = new CardStyle(content, this);
    card->setPadding(QMargins(16, 16, 16, 16));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(8);
    auto* hub = new QLabel(content);
    hub->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::sensors, ViewStyle::color(CameraPalette::kAccent), 20));
    head->addWidget(hub);
    auto* title = new QLabel(LocalCameraTexts::lanCameraRole(), content);
    title->setFont(AppTheme::font(TextRole::titleMedium, 700));
    head->addWidget(title, 1);
    _dot = new TransportDot(content);
    head->addWidget(_dot);
    column->addLayout(head);

    auto* segments = new QHBoxLayout;
    segments->setSpacing(0);
    auto* group = new QButtonGroup(this);
    // Exclusive, so checking one segment unchecks the others, whether the check comes from a click
    // or from the binding.
    group->setExclusive(true);
    const std::array<std::tuple<LocalCameraRole, QString, GlyphIcon::Kind, const char*>, 3> choices = {{
        {LocalCameraRole::off, LocalCameraTexts::off(), GlyphIcon::Kind::stop, "segment_off"},
        {LocalCameraRole::main, LocalCameraTexts::main(), GlyphIcon::Kind::desktop, "segment_main"},
        {LocalCameraRole::node, LocalCameraTexts::node(), GlyphIcon::Kind::videocam, "segment_node"},
    }};
    for (const auto& [role, label, icon, name] : choices) {
        auto* segment = new QPushButton(label, content);
        segment->setObjectName(QString::fromLatin1(name));
        segment->setCheckable(true);
        segment->setIcon(GlyphIcon::icon(icon, ViewStyle::color(CameraPalette::kAccent)));
        segment->setMinimumHeight(40);
        segment->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        group->addButton(segment);
        segments->addWidget(segment);
        // Stored under the role's underlying value, so each role finds its own button.
        _segments[static_cast<std::size_t>(role)] = segment;
        // An init-capture copies the role, because structured bindings could not be captured
        // directly before C++20.
        connect(segment, &QPushButton::clicked, this, [this, role = role]() { _choose(role); });
    }
    // Set on content so the rule reaches every segment below it.
    content->setStyleSheet(roleSegmentStyle());
    column->addLayout(segments);

    column->addWidget(ViewStyle::caption(LocalCameraTexts::deviceName(), content));
    // The stored name once, when the card is made: later publications never overwrite typing.
    _name = new QLineEdit(QString::fromStdString(camera.state().localNodeName), content);
    _name->setObjectName(QStringLiteral("deviceName"));
    _name->setMinimumHeight(40);
    _name->addAction(GlyphIcon::icon(GlyphIcon::Kind::settings, ViewStyle::color(CameraPalette::kMuted)),
                     QLineEdit::LeadingPosition);
    // Edits and finishes go to the sender, which calls the view model with the text. textEdited
    // fires only on user input, never on setText.
    _nameSender = new DeviceNameSender(
        [&camera](const QString& text) { camera.setLocalNodeName(text.toStdString()); }, this);
    connect(_name, &QLineEdit::textEdited, _nameSender, &DeviceNameSender::edited);
    connect(_name, &QLineEdit::editingFinished, _nameSender, &DeviceNameSender::finish);
    column->addWidget(_name);

    _roleText = new QLabel(content);
    _roleText->setObjectName(QStringLiteral("roleText"));
    _roleText->setWordWrap(true);
    _roleText->setFont(AppTheme::font(TextRole::bodySmall));
    _roleText->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kMuted)));
    column->addWidget(_roleText);

    _statusBox = new QWidget(content);
    _statusBox->setObjectName(QStringLiteral("transportStatus"));
    _statusBox->setAttribute(Qt::WA_StyledBackground);
    _statusBox->setStyleSheet(QStringLiteral("QWidget#transportStatus { background: %1; border-radius: 12px; }")
                                  .arg(ViewStyle::css(CameraPalette::kLightFill)));
    auto* statusColumn = new QVBoxLayout(_statusBox);
    statusColumn->setContentsMargins(12, 10, 12, 10);
    _statusLine = new QLabel(_statusBox);
    _statusLine->setObjectName(QStringLiteral("transportStatusLine"));
    // The status line is shown as plain text, never read as markup.
    _statusLine->setTextFormat(Qt::PlainText);
    _statusLine->setWordWrap(true);
    _statusLine->setStyleSheet(QStringLiteral("color: %1;").arg(ViewStyle::css(CameraPalette::kWarning)));
    statusColumn->addWidget(_statusLine);
    _retry = themeButton(ButtonKind::outlined, LocalCameraTexts::tryAgain(), _statusBox);
    _retry->setObjectName(QStringLiteral("tryAgain"));
    _retry->setIcon(GlyphIcon::icon(GlyphIcon::Kind::refresh, ViewStyle::color(CameraPalette::kAccent)));
    connect(_retry, &QPushButton::clicked, this, [this]() { launch(_camera.retryTransport()); });
    statusColumn->addWidget(_retry, 0, Qt::AlignRight);
    column->addWidget(_statusBox);

    bindCameraSlice(
        this, camera,
        {LocalCameraField::role, LocalCameraField::isTransportRunning, LocalCameraField::transportReconnectInMs,
         LocalCameraField::lastError},
        [](const LocalCameraVmState& state) {
            // transportStatusLine decides whether there is a status at all; no status hides the
            // box.
            return TransportStatusView{state.role,
                          transportStatusLine(state.role, state.isTransportRunning, state.transportReconnectInMs,
                                              state.lastError),
                          state.isTransportRunning, state.transportReconnectInMs};
        },
        [this](const TransportStatusView& status) {
            _role = status.role;
            // The checked segment follows the published role, not the click.
            segment(status.role)->setChecked(true);
            _dot->setValues(status.isRunning, status.reconnectInMs);
            _roleText->setText(roleDescription(status.role));
            _statusBox->setVisible(status.line.has_value());
            _statusLine->setText(status.line.value_or(QString()));
        });
}

ModeCard::~ModeCard()
{
    // Sends what the field still holds if the card is destroyed without finishNameEdit having run.
    _nameSender->finish();
}

void ModeCard::finishNameEdit()
{
    _nameSender->finish();
}

void ModeCard::_choose(LocalCameraRole role)
{
    // Clicking the current role again sends nothing; _role is the role the binding last saw.
    if (role == _role)
        return;
    launch(_camera.setRole(role));
}

}  // namespace vlm::app
