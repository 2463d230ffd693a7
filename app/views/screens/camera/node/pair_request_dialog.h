#pragma once

#include "viewmodels/camera/local_camera_vm_state.h"
#include "views/widgets/overlay/modal_dialog.h"

namespace vlm::app {

// Asks whether the Main of one pair request may use this camera: Accept answers true, Decline
// and Esc false. A click beside it does nothing. It belongs to the request it shows: its
// owner closes it unanswered when that request is no longer the pending one.
class PairRequestDialog : public ModalDialog {
    Q_OBJECT
public:
    explicit PairRequestDialog(IncomingPairRequest request);

    const IncomingPairRequest& request() const { return _request; }
    // Ends it with nothing: the request it shows is gone.
    void close();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    IncomingPairRequest _request;
};

}  // namespace vlm::app
