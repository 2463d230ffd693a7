#pragma once

#include "models/camera/local_camera_node.h"

#include <QString>

#include <vector>

namespace vlm::app {

// The nodes whose name or id, or one of whose cameras' name or id, contains the query, in
// their order. Case is ignored; the query is not trimmed. An empty query keeps every node.
std::vector<LocalCameraNode> filterNodes(const std::vector<LocalCameraNode>& nodes, const QString& query);

}  // namespace vlm::app
