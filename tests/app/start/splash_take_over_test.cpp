#include "start_fixture.h"
#include "views/start/role_gate.h"
#include "views/start/splash_screen.h"
#include "views/start/velmorant_app.h"

#include <QPointer>
#include <QVBoxLayout>

namespace vlm::app::testing {
namespace {

using vlm::test::waitUntil;

// The start module's splash is on show before the application module is loaded: the
// application takes that very splash over, its timeline running on, and leads from it to the
// role gate when it finishes, at once when it had finished already.
TEST_F(StartFixture, TheApplicationTakesOverTheSplashOnShowAndLeadsFromItToTheRoleGate)
{
    struct Row {
        const char* name;
        bool hasFinished;
    };
    for (const Row row : {Row{"running", false}, Row{"finished", true}}) {
        SCOPED_TRACE(row.name);
        QWidget window;
        window.resize(640, 480);
        auto* layout = new QVBoxLayout(&window);
        QPointer<SplashScreen> splash = new SplashScreen({}, &window);
        layout->addWidget(splash);
        window.show();
        ASSERT_TRUE(waitUntil([&]() { return splash->values().entry > 0; }));
        if (row.hasFinished) {
            ASSERT_TRUE(waitUntil([&]() { return splash->values().exit == 1.0; }, 5000));
            // The finish is due at the moment the fade reaches its end.
            vlm::test::pumpEvents(300);
        }
        const double entryAtTakeOver = splash->values().entry;

        VelmorantApp app(providers, [](QWidget* parent) { return new QWidget(parent); }, &window, splash);
        layout->addWidget(&app);
        EXPECT_EQ(app.isSplashDone(), row.hasFinished);
        if (!row.hasFinished) {
            EXPECT_EQ(app.home(), splash.data());
            EXPECT_EQ(app.currentWidget(), splash.data());
            EXPECT_GE(splash->values().entry, entryAtTakeOver);
            ASSERT_TRUE(waitUntil([&]() { return app.isSplashDone(); }, 5000));
        }
        EXPECT_NE(qobject_cast<RoleGate*>(app.home()), nullptr);
        deleteReleasedPages();
        EXPECT_TRUE(splash.isNull());
    }
}

}  // namespace
}  // namespace vlm::app::testing
