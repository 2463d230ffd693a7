#pragma once

#include "self_update_dialog.h"
#include "services/update/desktop_update_manifest.h"
#include "util/provider_container.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace vlm::app {

class DesktopUpdateService;
class Preferences;
class UpdateBanner;

// What the update prompt works with: the service, the store of the declined version and
// the hand-over to a verified installer.
struct DesktopUpdateFlow {
    DesktopUpdateService* service = nullptr;
    Preferences* preferences = nullptr;
    SelfUpdateDialog::HandOver handOver;

    // The studio's: the process-wide service, the providers' store and a hand-over that
    // stops the recorder and the broadcast first.
    static DesktopUpdateFlow forStudio(ProviderContainer& providers);
};

inline const QString kSkippedVersionKey = QStringLiteral("windows_update.skipped_version");

// The automatic check, once per shell after its first frame; nothing outside the desktop
// runtime. Offers a newer version the user has not declined: the update dialog, or while
// `isLive()` the banner. Declining the dialog records the version as skipped.
QCoro::Task<void> maybeAutoCheckForDesktopUpdate(QWidget* context, std::function<bool()> isLive,
                                                 ProviderContainer& providers);
// The same check with a given flow and without the runtime gate.
QCoro::Task<void> autoCheckForDesktopUpdate(QWidget* context, std::function<bool()> isLive, DesktopUpdateFlow flow);

// Shows the update dialog; true when the user chose to update and the self-update ran.
QCoro::Task<bool> presentDesktopUpdateFlow(QWidget* context, QString currentVersion, DesktopUpdateManifest manifest,
                                           DesktopUpdateFlow flow);

// Shows the self-update dialog for the manifest; completes when it closes.
QCoro::Task<void> runDesktopSelfUpdate(QWidget* context, DesktopUpdateManifest manifest, DesktopUpdateFlow flow);

// The banner across the top of the context; returns at once.
UpdateBanner* showDesktopUpdateBanner(QWidget* context, const DesktopUpdateManifest& manifest, DesktopUpdateFlow flow);

// A store that refuses the write is not reported.
void recordSkippedVersion(Preferences& preferences, const QString& version);

}  // namespace vlm::app
