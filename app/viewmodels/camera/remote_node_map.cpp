/*
 * Stores nodes in a vector that is searched linearly by id, so insertion order is iteration order.
 * findMutable reuses the const find.
 */
#include "viewmodels/camera/remote_node_map.h"

#include <algorithm>

namespace vlm::app {

const LocalCameraNode* RemoteNodeMap::find(const std::string& id) const
{
    const auto found = std::find_if(_nodes.begin(), _nodes.end(), [&id](const auto& node) { return node.id == id; });
    return found == _nodes.end() ? nullptr : &*found;
}

LocalCameraNode* RemoteNodeMap::findMutable(const std::string& id)
{
    return const_cast<LocalCameraNode*>(find(id));
}

void RemoteNodeMap::upsert(const LocalCameraNode& node)
{
    if (LocalCameraNode* known = findMutable(node.id))
        *known = node;
    else
        _nodes.push_back(node);
}

void RemoteNodeMap::erase(const std::string& id)
{
    // Removes every entry with that id. An unknown id changes nothing.
    std::erase_if(_nodes, [&id](const auto& node) { return node.id == id; });
}

}  // namespace vlm::app
