#pragma once

#include "channel_chip.h"

#include <QWidget>

#include <vector>

class QPushButton;

namespace vlm::app {

class FlowLayout;
struct BroadcastVmState;

// "Destinations" and a chip per channel, then "Manage"; "Add a server" alone while there is
// no channel.
class DestinationsBar : public QWidget {
    Q_OBJECT
public:
    explicit DestinationsBar(QWidget* parent = nullptr);

    void setState(const BroadcastVmState& state);

    static std::vector<ChannelChip::Values> chipsOf(const BroadcastVmState& state);
    std::vector<ChannelChip*> chips() const;
    QPushButton* manageButton() const { return _manage; }

signals:
    void toggleChannelRequested(const QString& channelId);
    void manageRequested();

private:
    FlowLayout* _flow = nullptr;
    QPushButton* _manage = nullptr;
    std::vector<ChannelChip::Values> _shown;
    bool _hasShown = false;
};

}  // namespace vlm::app
