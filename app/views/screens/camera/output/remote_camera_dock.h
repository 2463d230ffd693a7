#pragma once

#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <utility>

class QHBoxLayout;
class QScrollArea;

namespace vlm::app {

class RemoteCameraDockItem;
class StatusChip;
struct LocalCameraVmState;

// The strip of every camera of the paired nodes, node by node, to pick one for the monitors.
// Items are kept by node and camera id: a new state updates them in place.
class RemoteCameraDock : public QWidget {
    Q_OBJECT
public:
    static constexpr int kStripHeight = 126;
    using Key = std::pair<std::string, std::string>;

    explicit RemoteCameraDock(QWidget* parent = nullptr);
    void setValues(const LocalCameraVmState& state, bool transportRunning,
                   std::function<void(const std::string&)> onSelectNode,
                   std::function<void(const std::string&, const std::string&)> onSelectCamera);
    // The items in strip order.
    std::vector<RemoteCameraDockItem*> items() const;
    RemoteCameraDockItem* item(const std::string& nodeId, const std::string& cameraId) const;
    int total() const { return int(_items.size()); }
    QString countText() const;

private:
    StatusChip* _count;
    QScrollArea* _scroll;
    QWidget* _strip;
    QHBoxLayout* _stripLayout;
    std::map<Key, RemoteCameraDockItem*> _items;
    std::vector<Key> _order;
};

}  // namespace vlm::app
