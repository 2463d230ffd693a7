#include "recordings_fixture.h"

#include "views/screens/recordings/recordings_library.h"

#include <QDir>

namespace vlm::app::testing {
namespace {

class RecordingsScreenshotTest : public RecordingsScreenFixture {};

// For the eye: the header pill, the console card's pills and the library's symbols, in both
// languages, under build/screenshots/.
TEST_F(RecordingsScreenshotTest, TheScreenWithSavedFiles)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    addFile("Morning show.wav");
    addFile("Interview take 2.wav");
    for (const auto& [language, tag] : {std::pair{QLocale::English, "en"}, std::pair{QLocale::Thai, "th"}}) {
        AppLocalizations::overrideActiveLocale(QLocale(language));
        openScreen(1000, 1100);
        refresh();
        ASSERT_TRUE(test::waitUntil([this]() { return screen->library()->rows().size() == 2; }));
        const QString path = folder + QStringLiteral("/recordings_%1.png").arg(QLatin1String(tag));
        ASSERT_TRUE(screen->grab().save(path)) << path.toStdString();
        screen.reset();
    }
}

}  // namespace
}  // namespace vlm::app::testing
