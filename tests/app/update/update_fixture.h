#pragma once

#include "platform/memory_preferences.h"
#include "services/update/desktop_update_service.h"
#include "support/update_manifest.h"
#include "views/update/desktop_update_prompt.h"

#include <QWidget>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace vlm::app::testing {

// A manifest served on loopback, a service of this build's profile that reads it, an
// in-memory store and a shell-sized page to open the prompt over. The hand-over only notes
// the installer it was given.
class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(served.error().isEmpty()) << served.error().toStdString();
        service = makeService(served.url(QStringLiteral("manifest.json")));
        page = std::make_unique<QWidget>();
        page->resize(1000, 700);
        page->show();
    }

    std::unique_ptr<DesktopUpdateService> makeService(const QString& manifestUrl)
    {
        DesktopUpdateService::Settings settings = DesktopUpdateService::Settings::fromBuild();
        settings.manifestUrl = manifestUrl;
        settings.exitApplication = [this](int code) { exitCodes.push_back(code); };
        return std::make_unique<DesktopUpdateService>(std::move(settings));
    }

    DesktopUpdateFlow flow()
    {
        return {service.get(), &preferences, [this](QString installer) -> QCoro::Task<void> {
                    handedOver.push_back(installer);
                    co_return;
                }};
    }

    // A linux manifest of that version; the installer, when given, is served beside it with
    // its digest.
    void publish(const QString& version, std::optional<QString> notes = std::nullopt,
                 std::optional<QByteArray> installer = std::nullopt)
    {
        ASSERT_TRUE(test::publishUpdate(served, {.version = version, .notes = notes, .installer = installer}));
    }

    QString skipped() const { return preferences.getString(kSkippedVersionKey); }

    test::ServedFolder served;
    std::unique_ptr<DesktopUpdateService> service;
    MemoryPreferences preferences;
    std::unique_ptr<QWidget> page;
    std::vector<QString> handedOver;
    std::vector<int> exitCodes;
};

}  // namespace vlm::app::testing
