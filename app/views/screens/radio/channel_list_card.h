#pragma once

#include "models/broadcast_vm_state.h"

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace vlm::app {

class ChannelRow;

// The first card of the Radio screen: the RTMP channels, one row each, with a summary of
// how many are live and enabled and a button to add one (disabled at the limit).
class ChannelListCard : public QWidget {
    Q_OBJECT
public:
    using Validator = std::function<ConfigHintPointer(const QString& channelId)>;

    explicit ChannelListCard(Validator validate, QWidget* parent = nullptr);

    void setValues(const BroadcastVmState& state, bool limitReached);

    QString summaryText() const;
    QToolButton* addButton() const { return _addButton; }
    const std::vector<ChannelRow*>& rows() const { return _rows; }
    ChannelRow* rowFor(const QString& channelId) const;

signals:
    void addRequested();
    void selectRequested(const QString& channelId);
    void toggleEnabledRequested(const QString& channelId);
    void startStopRequested(const QString& channelId);
    void renameRequested(const QString& channelId);
    void deleteRequested(const QString& channelId);

private:
    static int _liveCount(const BroadcastVmState& state);
    void _rebuildRows(const std::vector<BroadcastChannel>& channels);

    Validator _validate;
    QLabel* _summary = nullptr;
    QToolButton* _addButton = nullptr;
    QVBoxLayout* _rowsLayout = nullptr;
    std::vector<ChannelRow*> _rows;
    std::vector<QWidget*> _dividers;
};

}  // namespace vlm::app
