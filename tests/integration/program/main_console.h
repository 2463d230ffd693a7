#pragma once

#include "integration/playlist_screen/studio_session.h"
#include "support/studio_start.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/app_root.h"
#include "views/screens/live/live_video_screen.h"

namespace vlm::test {

// The studio taken to the live console in the Main role as a user gets there.
struct MainConsole {
    app::AppRoot* root = nullptr;
    app::LocalCameraViewModel* camera = nullptr;
    app::LiveVideoScreen* console = nullptr;
    // Empty when both are there, else what went wrong.
    QString error;

    static MainConsole open(StudioSession& studio)
    {
        if (!studio.isReady())
            return {.error = studio.error};
        if (const QString failed = chooseMainRole(studio.window); !failed.isEmpty())
            return {.error = failed};
        auto* root = studio.find<app::AppRoot>(QString());
        if (!root)
            return {.error = QStringLiteral("no application root")};
        auto* console = qobject_cast<app::LiveVideoScreen*>(showDestination(studio.window, app::NavId::live));
        if (!console)
            return {.error = QStringLiteral("the live console did not show")};
        return {root, &root->providers().read<app::LocalCameraViewModel>(), console, {}};
    }
};

}  // namespace vlm::test
