/*
 * Builds the list of cameras that the "Assign camera" picker offers from one state snapshot. This
 * device's main node comes first, marked local and always enabled. Cameras of the other visible
 * nodes follow, each enabled only while its node is fresh. Everything is then sorted for display.
 */
#include "views/screens/live/parts/quick_switch/quick_preset_selection.h"

#include "l10n/app_localizations.h"
#include "viewmodels/camera/quick_preset_rules.h"

#include <algorithm>

namespace vlm::app {

std::vector<QuickPresetSelection> quickPresetChoices(const LocalCameraVmState& state)
{
    std::vector<QuickPresetSelection> choices;
    if (const std::optional<LocalCameraNode> own = state.localMainNode()) {
        for (const LocalCameraSource& camera : own->cameras)
            choices.push_back({false, own->id, camera.id,
                               AppLocalizations::copy(QStringLiteral("Main camera"), QStringLiteral("กล้องหลัก")),
                               QString::fromStdString(camera.name), true, true});
    }
    // In the Main role the device's own node can also appear among the visible nodes; skipping it
    // keeps its cameras from being listed twice. An empty id never matches, so nodes without an id
    // are kept.
    const bool isMain = state.role == LocalCameraRole::main;
    for (const LocalCameraNode& node : state.visibleNodes()) {
        if (isMain && !node.id.empty() && node.id == state.localNodeId)
            continue;
        for (const LocalCameraSource& camera : node.cameras)
            choices.push_back({false, node.id, camera.id, QString::fromStdString(node.name),
                               QString::fromStdString(camera.name), false, isNodeFresh(node, state.nowMs)});
    }
    // stable_sort keeps insertion order for rows that tie on all three keys, such as two cameras
    // with the same name on one node.
    std::stable_sort(choices.begin(), choices.end(), [](const QuickPresetSelection& a, const QuickPresetSelection& b) {
        if (a.isLocal != b.isLocal)
            return a.isLocal;
        if (const int byNode = QString::compare(a.nodeLabel, b.nodeLabel, Qt::CaseSensitive); byNode != 0)
            return byNode < 0;
        return QString::compare(a.cameraName, b.cameraName, Qt::CaseSensitive) < 0;
    });
    return choices;
}

}  // namespace vlm::app
