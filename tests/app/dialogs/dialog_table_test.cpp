// Every dialog and sheet of the studio, opened from its own page as the user opens it: inside
// the page's window above a scrim, readable buttons, Enter and Esc, and the page going while
// the flow awaits.
#include "app/radio_screen/radio_fixture.h"
#include "app/widget_input.h"
#include "app/widget_lookup.h"
#include "models/recorded_file.h"
#include "platform/memory_preferences.h"
#include "services/update/desktop_update_service.h"
#include "theme/app_theme.h"
#include "util/launch_task.h"
#include "viewmodels/settings_view_model.h"
#include "views/screens/playlist/playlist_screen.h"
#include "views/screens/playlist/playlists_panel.h"
#include "views/screens/radio/broadcast_control_card.h"
#include "views/screens/radio/channel_list_card.h"
#include "views/screens/radio/go_live_button.h"
#include "views/screens/recordings/recordings_library.h"
#include "views/screens/recordings/recordings_screen.h"
#include "views/screens/settings/settings_screen.h"
#include "views/screens/sound_pads/pad_tile.h"
#include "views/screens/sound_pads/sheet_row.h"
#include "views/screens/sound_pads/sound_pads_screen.h"
#include "views/update/desktop_update_prompt.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/modal_dialog.h"
#include "views/widgets/overlay/snack_bar.h"

#include <QApplication>
#include <QDir>
#include <QHash>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace vlm::app::testing {
namespace {

// WCAG relative luminance and contrast ratio.
double channel(int value)
{
    const double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(QRgb colour)
{
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

double contrast(QRgb a, QRgb b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// In the label's part of a control's box: what is behind the text (the commonest colour) and
// how far the text stands out from it (its strongest pixel, the core of a stroke).
struct Reading {
    QRgb behind = 0;
    QRgb text = 0;
    double ratio = 1.0;
};

Reading readLabel(const QImage& image, const QRect& box)
{
    const QRect inner = box.adjusted(std::min(16, box.width() / 4), box.height() / 4, -std::min(16, box.width() / 4),
                                     -box.height() / 4);
    QHash<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    }
    Reading reading;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            reading.behind = it.key();
        }
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = contrast(it.key(), reading.behind);
        if (ratio > reading.ratio) {
            reading.ratio = ratio;
            reading.text = it.key();
        }
    }
    return reading;
}

int visibleTopLevels()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return static_cast<int>(std::count_if(windows.cbegin(), windows.cend(), [](QWidget* w) { return w->isVisible(); }));
}

bool anySnackBarShown()
{
    const QWidgetList widgets = QApplication::allWidgets();
    return std::any_of(widgets.cbegin(), widgets.cend(), [](QWidget* widget) {
        return qobject_cast<SnackBar*>(widget) != nullptr && widget->isVisible();
    });
}

class DialogTable;

struct Row {
    const char* name;
    // Makes the page in the window and opens the dialog or sheet from it as its user would.
    void (DialogTable::*open)();
    // Enter ends it: it has a filled action, or its field takes Enter as "OK".
    bool enterEnds;
};

// What opened: the dialog or sheet that ends, and the card that holds its actions.
struct Opened {
    QPointer<QWidget> ending;
    QWidget* card = nullptr;
};

class DialogTable : public RadioScreenFixture, public ::testing::WithParamInterface<Row> {
public:
    void openPlaylistNew() { emit makePlaylistPage()->playlistsPanel()->createRequested(); }
    void openPlaylistRename() { emit makePlaylistPage()->playlistsPanel()->renameRequested(playlistId()); }
    void openPlaylistDelete() { emit makePlaylistPage()->playlistsPanel()->deleteRequested(playlistId()); }
    void openChannelAdd() { emit makeRadioPage()->findChild<ChannelListCard*>()->addRequested(); }
    void openChannelRename()
    {
        const QString id = addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("k"));
        emit makeRadioPage()->findChild<ChannelListCard*>()->renameRequested(id);
    }
    void openChannelDelete()
    {
        const QString id = addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("k"));
        emit makeRadioPage()->findChild<ChannelListCard*>()->deleteRequested(id);
    }
    void openNeedsVideo()
    {
        addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://a.rtmp.youtube.com/live2"), QStringLiteral("abcd-efgh"));
        AudioBroadcastScreen* page = makeRadioPage();
        page->setVideoOutReader([]() { return false; });
        page->controlCard()->goLiveButton()->click();
    }
    void openAudioOnly()
    {
        addChannel(QStringLiteral("Main"), QStringLiteral("rtmp://127.0.0.1/live"), QStringLiteral("abcd-efgh"));
        AudioBroadcastScreen* page = makeRadioPage();
        page->setVideoOutReader([]() { return true; });
        page->controlCard()->goLiveButton()->click();
    }
    void openRecordingRename() { emit makeRecordingsLibrary()->renameRequested(recording()); }
    void openRecordingDelete() { emit makeRecordingsLibrary()->deleteRequested(recording()); }
    void openPadMenu()
    {
        auto* page = place(new SoundPadsScreen(providers, window.get()));
        emit page->findChild<PadTile*>()->longPressed();
    }
    void openUpdatePrompt()
    {
        QWidget* page = place(new QWidget(window.get()));
        DesktopUpdateManifest manifest;
        manifest.platform = QStringLiteral("linux");
        manifest.latestVersion = QStringLiteral("1.6.0");
        manifest.downloadUrl = QStringLiteral("https://127.0.0.1:9/VELMORANT-1.6.0.AppImage");
        manifest.notes = QStringLiteral("Faster start.");
        launch(presentDesktopUpdateFlow(page, QStringLiteral("1.5.7+38"), manifest, flow()));
    }
    void openSettingsResult() { launch(place(new SettingsScreen(providers, window.get()))->onCheckDesktopUpdate(flow())); }

protected:
    void SetUp() override
    {
        RadioScreenFixture::SetUp();
        AppTheme::apply();
        providers.provide<Preferences>([](ProviderContainer&) { return std::make_unique<MemoryPreferences>(); });
        SettingsViewModel::provide(providers);
        DesktopUpdateService::Settings settings = DesktopUpdateService::Settings::fromBuild();
        // No update service: the manual check reports the missing endpoint.
        settings.manifestUrl = QString();
        settings.exitApplication = [](int) {};
        service = std::make_unique<DesktopUpdateService>(std::move(settings));
    }

    void TearDown() override
    {
        window.reset();
        test::pumpEvents(10);
        RadioScreenFixture::TearDown();
    }

    // A new window, shell-sized, with nothing in it; whatever the last one held goes with it.
    void freshWindow()
    {
        window = std::make_unique<QWidget>();
        // Dressed as the studio's own window, so the buttons read are the ones users see.
        AppTheme::adoptWindow(window.get());
        window->resize(1000, 760);
        window->show();
        test::waitUntil([&]() { return window->isVisible(); });
    }

    template <class Page>
    Page* place(Page* page)
    {
        page->setGeometry(window->rect());
        page->show();
        test::pumpEvents(20);
        pages.push_back(page);
        return page;
    }

    Opened open()
    {
        const int before = visibleTopLevels();
        (this->*GetParam().open)();
        Opened opened;
        test::waitUntil([&]() {
            if (auto* dialog = visibleChild<ModalDialog>(window.get())) {
                opened = {dialog, dialog};
                return true;
            }
            if (auto* sheet = visibleChild<BottomSheet>(window.get())) {
                opened = {sheet, sheet->panel()};
                return true;
            }
            return false;
        });
        test::pumpEvents(10);
        EXPECT_EQ(visibleTopLevels(), before) << "no window of its own";
        return opened;
    }

    PlaylistScreen* makePlaylistPage() { return place(new PlaylistScreen(providers, window.get())); }
    AudioBroadcastScreen* makeRadioPage() { return place(new AudioBroadcastScreen(providers, broadcastBridge, window.get())); }
    RecordingsLibrary* makeRecordingsLibrary()
    {
        return place(new RecordingsScreen(providers, audioBridge, window.get()))->findChild<RecordingsLibrary*>();
    }

    QString playlistId()
    {
        return providers.read<PlaylistLibraryViewModel>().createPlaylist(QStringLiteral("Late Night"));
    }

    RecordedFile recording() const
    {
        RecordedFile file;
        file.fileName = "take.wav";
        file.filePath = (documents.path() + QStringLiteral("/Recordings/take.wav")).toStdString();
        return file;
    }

    DesktopUpdateFlow flow()
    {
        return {service.get(), &updatePreferences, [](QString) -> QCoro::Task<void> { co_return; }};
    }

    std::unique_ptr<QWidget> window;
    std::vector<QPointer<QWidget>> pages;
    std::unique_ptr<DesktopUpdateService> service;
    MemoryPreferences updatePreferences;
};

TEST_P(DialogTable, OpensInsideTheWindowOverAScrimWithReadableActions)
{
    freshWindow();
    const Opened opened = open();
    ASSERT_TRUE(opened.ending) << "nothing opened";
    EXPECT_EQ(opened.card->window(), window.get());
    auto* scrim = qobject_cast<OverlayScrim*>(opened.card->parentWidget());
    ASSERT_NE(scrim, nullptr);
    EXPECT_EQ(scrim->geometry(), window->rect());
    EXPECT_TRUE(window->rect().contains(QRect(opened.card->mapTo(window.get(), QPoint()), opened.card->size())));
    EXPECT_EQ(window->childAt(2, 2), scrim) << "the scrim takes clicks beside the card";

    std::vector<QWidget*> actions;
    for (QPushButton* button : opened.card->findChildren<QPushButton*>()) {
        if (button->isVisible() && !button->text().isEmpty())
            actions.push_back(button);
    }
    for (SheetRow* row : opened.card->findChildren<SheetRow*>()) {
        if (row->isVisible())
            actions.push_back(row);
    }
    ASSERT_FALSE(actions.empty());
    const QImage shown = window->grab().toImage();
    const qreal scale = shown.devicePixelRatio();
    for (QWidget* action : actions) {
        const QRect box(action->mapTo(window.get(), QPoint()) * scale, action->size() * scale);
        const Reading reading = readLabel(shown, box);
        EXPECT_GE(reading.ratio, 4.5) << action->objectName().toStdString() << " text #" << std::hex << reading.text
                                      << " on #" << reading.behind;
    }
}

TEST_P(DialogTable, EnterRunsOnlyTheFilledActionAndEscEndsWithNothing)
{
    freshWindow();
    Opened opened = open();
    ASSERT_TRUE(opened.ending);
    QWidget* focused = opened.ending->focusWidget() ? opened.ending->focusWidget() : opened.ending.data();
    pressKey(focused, Qt::Key_Return);
    test::pumpEvents(20);
    if (GetParam().enterEnds)
        EXPECT_TRUE(opened.ending.isNull() || !opened.ending->isVisible()) << "Enter ran the action";
    else
        EXPECT_TRUE(opened.ending && opened.ending->isVisible()) << "Enter did nothing";

    freshWindow();
    opened = open();
    ASSERT_TRUE(opened.ending);
    focused = opened.ending->focusWidget() ? opened.ending->focusWidget() : opened.ending.data();
    pressKey(focused, Qt::Key_Escape);
    EXPECT_TRUE(test::waitUntil([&]() { return opened.ending.isNull(); })) << "Esc closes it and it goes";
    EXPECT_FALSE(anySnackBarShown());
}

TEST_P(DialogTable, ThePageGoingWhileItAwaitsEndsTheFlowQuietly)
{
    freshWindow();
    const Opened opened = open();
    ASSERT_TRUE(opened.ending);
    for (const QPointer<QWidget>& page : pages)
        delete page.data();
    EXPECT_TRUE(test::waitUntil([&]() { return opened.ending.isNull(); })) << "the dialog went with its page";
    test::pumpEvents(50);
    EXPECT_EQ(visibleChild<OverlayScrim>(window.get()), nullptr);
    EXPECT_FALSE(anySnackBarShown());
}

// Saved under build/screenshots/kit for a person to look at, in English and Thai; the page
// beside the card shows dimmed.
TEST_P(DialogTable, DimsThePageAndIsSavedForALookInEnglishAndThai)
{
    const QString folder = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/kit");
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const auto& [locale, tag] : {std::pair{QLocale(QLocale::English), "en"}, std::pair{QLocale(QLocale::Thai), "th"}}) {
        SCOPED_TRACE(tag);
        AppLocalizations::overrideActiveLocale(locale);
        freshWindow();
        // The shell's page colour behind a page that draws none of its own.
        window->setAutoFillBackground(true);
        const Opened opened = open();
        ASSERT_TRUE(opened.ending);
        test::pumpEvents(20);
        const QImage shown = window->grab().toImage();
        const QRgb corner = shown.pixel(2, 2);
        EXPECT_LT(luminance(corner), 0.5 * luminance(AppTheme::kPageBackground)) << std::hex << corner;
        const QString path = folder + QStringLiteral("/%1_%2.png").arg(QLatin1String(GetParam().name), QLatin1String(tag));
        EXPECT_TRUE(shown.save(path)) << path.toStdString();
    }
}

const Row kRows[] = {
    {"PlaylistNew", &DialogTable::openPlaylistNew, false},
    {"PlaylistRename", &DialogTable::openPlaylistRename, false},
    {"PlaylistDelete", &DialogTable::openPlaylistDelete, false},
    {"RadioAddChannel", &DialogTable::openChannelAdd, true},
    {"RadioRenameChannel", &DialogTable::openChannelRename, true},
    {"RadioDeleteChannel", &DialogTable::openChannelDelete, false},
    {"ThisPlatformNeedsVideo", &DialogTable::openNeedsVideo, false},
    {"StartingHereStreamsAudioOnly", &DialogTable::openAudioOnly, false},
    {"RecordingRename", &DialogTable::openRecordingRename, false},
    {"RecordingDelete", &DialogTable::openRecordingDelete, false},
    {"PadMenu", &DialogTable::openPadMenu, false},
    {"UpdatePrompt", &DialogTable::openUpdatePrompt, true},
    {"SettingsUpdateResult", &DialogTable::openSettingsResult, false},
};

INSTANTIATE_TEST_SUITE_P(EveryDialogAndSheet, DialogTable, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vlm::app::testing
