#include "views/screens/camera/panels/node_panel.h"

#include "camera_state_fixture.h"
#include "l10n/app_localizations.h"
#include "views/screens/camera/output/production_monitor_tile.h"
#include "views/screens/camera/output/program_stream_viewport.h"
#include "views/screens/camera/panels/node_identity_card.h"

#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace vlm::app {
namespace {

using test::CameraStateFixture;

TEST(NodePanel, TheMonitorAndForgetMainFollowThePairedMain)
{
    AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
    CameraStateFixture fixture;
    fixture.state.role = LocalCameraRole::node;
    fixture.state.pairingCode = "482913";
    fixture.addLocalCamera("front-cam", "Front");
    std::vector<std::string> calls;
    NodePanelActions actions;
    actions.onRegenerateCode = [&calls]() { calls.push_back("regenerate"); };
    actions.onForgetMain = [&calls]() { calls.push_back("forget"); };
    NodePanel panel(actions, new QWidget);
    panel.setCameraState(fixture.state);
    NodeIdentityCard* identity = panel.identityCard();
    EXPECT_EQ(identity->pairingCode(), QStringLiteral("482913"));
    EXPECT_EQ(identity->mainLine(), QStringLiteral("No Main connected"));
    EXPECT_FALSE(identity->forgetButton()->isEnabled());
    EXPECT_TRUE(panel.monitor()->isHidden());
    EXPECT_EQ(identity->tags(), (QStringList{QStringLiteral("Online"), QStringLiteral("Mic off")}));
    identity->regenerateButton()->click();
    EXPECT_EQ(calls, (std::vector<std::string>{"regenerate"}));

    fixture.state.pairedControllerId = "main-7";
    fixture.state.pairedControllerName = "Studio Main";
    fixture.state.localPreviewEnabled = true;
    panel.setCameraState(fixture.state);
    EXPECT_FALSE(panel.monitor()->isHidden());
    EXPECT_EQ(panel.monitor()->config().title, QStringLiteral("Preview"));
    EXPECT_EQ(panel.monitor()->viewport()->view(), ProgramStreamViewport::View::deviceCamera);
    EXPECT_TRUE(panel.monitor()->viewport()->config().active);
    EXPECT_EQ(identity->mainLine(), QStringLiteral("Main: Studio Main"));
    EXPECT_EQ(identity->tags(),
              (QStringList{QStringLiteral("Preview"), QStringLiteral("Mic off"), QStringLiteral("Paired")}));
    ASSERT_TRUE(identity->forgetButton()->isEnabled());
    identity->forgetButton()->click();
    EXPECT_EQ(calls.back(), "forget");

    fixture.state.pairedControllerId.reset();
    fixture.state.pairedControllerName.reset();
    panel.setCameraState(fixture.state);
    EXPECT_TRUE(panel.monitor()->isHidden());
    EXPECT_FALSE(panel.monitor()->viewport()->config().active);
    EXPECT_FALSE(identity->forgetButton()->isEnabled());
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

}  // namespace
}  // namespace vlm::app
