/*
 * Builds one row of the connect-camera sheet for a camera found on the LAN: a camera icon, the
 * shown name, and the camera's endpoint or the localized "LAN" text. The right end is either a
 * Connect button or a spinner, depending on whether a pairing with this node is running. The
 * node's id is copied so the card can still be matched to its node through nodeId() after the node
 * value is gone. The connect callback runs only from the button, so a card built while connecting
 * can never trigger it.
 */
#include "views/screens/camera/connect/found_camera_card.h"

#include "theme/app_theme.h"
#include "views/screens/camera/connect/connect_camera_texts.h"
#include "views/screens/camera/node/node_camera_rules.h"
#include "views/widgets/busy_spinner.h"
#include "views/widgets/elided_label.h"
#include "views/widgets/glyph_icon.h"
#include "views/widgets/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

FoundCameraCard::FoundCameraCard(const LocalCameraNode& node, bool isConnecting, std::function<void()> connect,
                                 QWidget* parent)
    : QFrame(parent), _nodeId(node.id)
{
    setObjectName(QStringLiteral("foundCameraCard"));
    // The selector is scoped by object name because QLabel derives from QFrame: an unscoped QFrame
    // rule would also draw the border and radius around every label inside the card.
    setStyleSheet(QStringLiteral("QFrame#foundCameraCard { background: white; border: 1px solid #E3E5F2;"
                                 " border-radius: 14px; }"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    auto* icon = new QLabel(this);
    icon->setPixmap(GlyphIcon::pixmap(GlyphIcon::Kind::videocam, QColor::fromRgba(AppTheme::kPrimary), 24));
    row->addWidget(icon);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* name = new ElidedLabel(this);
    name->setObjectName(QStringLiteral("foundCameraName"));
    // Names and addresses come from other devices, so they are shown as plain text and never read
    // as markup.
    name->setTextFormat(Qt::PlainText);
    name->setFont(AppTheme::font(TextRole::titleSmall, 700));
    name->setFullText(NodeCameraRules::shownName(node.name));
    texts->addWidget(name);
    // A node with an empty address shows the localized "LAN" text instead of an endpoint label
    // built from nothing.
    auto* endpoint = new QLabel(node.address.empty() ? ConnectCameraTexts::lan() : QString::fromStdString(node.endpointLabel()), this);
    endpoint->setObjectName(QStringLiteral("foundCameraAddress"));
    endpoint->setTextFormat(Qt::PlainText);
    endpoint->setFont(AppTheme::font(TextRole::bodySmall));
    texts->addWidget(endpoint);
    // Stretch 1 gives the text column all spare width, so a long name is elided before the button
    // or spinner is squeezed.
    row->addLayout(texts, 1);
    // While connecting, the card ends with a spinner and returns before any button exists; the
    // connect callback is then dropped unused.
    if (isConnecting) {
        row->addWidget(new BusySpinner(18, QColor::fromRgba(AppTheme::kPrimary), this));
        return;
    }
    QPushButton* button = themeButton(ButtonKind::filled, ConnectCameraTexts::connect(), this);
    button->setObjectName(QStringLiteral("foundCameraConnect"));
    button->setMinimumHeight(40);
    // The callback is moved into the lambda, so the button owns it for as long as the connection
    // lives.
    QObject::connect(button, &QPushButton::clicked, this, [connect = std::move(connect)]() { connect(); });
    row->addWidget(button);
}

}  // namespace vlm::app
