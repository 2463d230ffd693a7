/*
 * Keeps the nodes for which a case-insensitive substring search over node and camera names and ids
 * finds the query.
 */
#include "views/screens/camera/panels/node_list_filter.h"

namespace vlm::app {

namespace {

bool containsFolded(const std::string& text, const QString& query)
{
    // Converts the std::string on each call; Qt::CaseInsensitive does the case folding.
    return QString::fromStdString(text).contains(query, Qt::CaseInsensitive);
}

}  // namespace

std::vector<LocalCameraNode> filterNodes(const std::vector<LocalCameraNode>& nodes, const QString& query)
{
    // An empty query returns a copy of the input.
    if (query.isEmpty())
        return nodes;
    std::vector<LocalCameraNode> kept;
    for (const LocalCameraNode& node : nodes) {
        bool matches = containsFolded(node.name, query) || containsFolded(node.id, query);
        for (const LocalCameraSource& camera : node.cameras)
            matches = matches || containsFolded(camera.name, query) || containsFolded(camera.id, query);
        if (matches)
            kept.push_back(node);
    }
    return kept;
}

}  // namespace vlm::app
