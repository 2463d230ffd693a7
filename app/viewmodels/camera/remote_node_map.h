#pragma once

#include "models/camera/local_camera_node.h"

#include <string>
#include <vector>

namespace vlm::app {

// The nodes a Main knows, by id, in the order they were first put in.
class RemoteNodeMap {
public:
    using const_iterator = std::vector<LocalCameraNode>::const_iterator;

    const LocalCameraNode* find(const std::string& id) const;
    bool contains(const std::string& id) const { return find(id) != nullptr; }
    // A known id keeps its place; a new one goes last.
    void upsert(const LocalCameraNode& node);
    void erase(const std::string& id);
    LocalCameraNode* findMutable(const std::string& id);

    bool empty() const { return _nodes.empty(); }
    std::size_t size() const { return _nodes.size(); }
    const_iterator begin() const { return _nodes.begin(); }
    const_iterator end() const { return _nodes.end(); }

    bool operator==(const RemoteNodeMap&) const = default;

private:
    std::vector<LocalCameraNode> _nodes;
};

}  // namespace vlm::app
