/*
 * Presents one incoming pair request as a modal dialog whose outcome reaches its awaiter through
 * settle: Accept gives true, and Decline or Esc give false. reject is left empty, so a click
 * beside the dialog leaves the request pending. close ends the dialog through done without calling
 * settle, and the owner uses it when the request shown is no longer the pending one.
 */
#include "views/screens/camera/node/pair_request_dialog.h"

#include "views/screens/camera/node/node_camera_rules.h"
#include "views/screens/camera/node/node_camera_texts.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vlm::app {

PairRequestDialog::PairRequestDialog(IncomingPairRequest request)
    : ModalDialog(NodeCameraTexts::pairRequest()), _request(std::move(request))
{
    setObjectName(QStringLiteral("pairRequestDialog"));
    // The name came from the network: plain text, cut.
    auto* message = new QLabel(
        NodeCameraTexts::wantsToUseThisCamera(NodeCameraRules::shownName(_request.controllerName)), this);
    message->setObjectName(QStringLiteral("pairRequestMessage"));
    // Plain text keeps any markup in a name that came from the network from being interpreted.
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    content()->addWidget(message);
    connect(addAction(ButtonKind::text, NodeCameraTexts::decline(), QStringLiteral("pairRequestDecline")),
            &QPushButton::clicked, this, [this]() { settle(false); });
    connect(addAction(ButtonKind::filled, NodeCameraTexts::accept(), QStringLiteral("pairRequestAccept")),
            &QPushButton::clicked, this, [this]() { settle(true); });
}

void PairRequestDialog::close()
{
    done(QDialog::Rejected);
}

void PairRequestDialog::reject()
{
    // Only a click beside it or its page going arrive here; neither answers the Main.
}

void PairRequestDialog::keyPressEvent(QKeyEvent* event)
{
    // Esc answers only while isTopmost holds; otherwise the key goes to the base handler.
    if (event->key() == Qt::Key_Escape && isTopmost()) {
        event->accept();
        // Esc counts as an explicit decline, unlike a click beside the dialog.
        settle(false);
        return;
    }
    ModalDialog::keyPressEvent(event);
}

}  // namespace vlm::app
