#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace vlm::app {

class DestinationsBar;
struct BroadcastVmState;

// "Broadcast Mode": a row that opens the Radio sheet with whether anything is set to go out,
// and the destinations bar under it.
class BroadcastModeCard : public QFrame {
    Q_OBJECT
public:
    explicit BroadcastModeCard(QWidget* parent = nullptr);

    void setState(const BroadcastVmState& state);

    QPushButton* modeRow() const { return _row; }
    QString modeText() const;
    DestinationsBar* destinations() const { return _destinations; }

signals:
    void openRadioRequested();
    void toggleChannelRequested(const QString& channelId);

private:
    QPushButton* _row = nullptr;
    QLabel* _mode = nullptr;
    DestinationsBar* _destinations = nullptr;
};

}  // namespace vlm::app
