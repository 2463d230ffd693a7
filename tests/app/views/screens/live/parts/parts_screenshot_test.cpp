#include "parts_fixture.h"

#include "l10n/app_localizations.h"
#include "views/screens/live/parts/layout/aspect_quick_bar.h"
#include "views/screens/live/parts/layout/layout_toolbar.h"
#include "views/screens/live/parts/menu/secondary_stack.h"
#include "views/screens/live/parts/pickers/assign_program_source.h"
#include "views/screens/live/parts/quick_switch/quick_preset_card.h"
#include "views/screens/live/parts/sources/manage_cameras_panel.h"
#include "views/screens/live/parts/sources/sources_pane.h"

#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace vlm::app::test {
namespace {

const QString kShots = QStringLiteral(VELMORANT_BUILD_DIR "/screenshots/console_parts");

void save(QWidget* widget, const QString& name, const QString& language)
{
    vlm::test::pumpEvents(150);
    ASSERT_TRUE(QDir().mkpath(kShots));
    ASSERT_TRUE(widget->grab().save(kShots + QStringLiteral("/%1_%2.png").arg(name, language)));
}

QWidget* darkHost(QWidget* content, int width)
{
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: #0E1113; }"));
    scroll->setWidget(content);
    scroll->resize(width, 1400);
    return scroll;
}

// Writes the parts, in English and Thai, under build/screenshots/console_parts. Run by hand.
TEST(PartsScreenshots, DISABLED_Render)
{
    for (const char* language : {"en", "th"}) {
        AppLocalizations::overrideActiveLocale(QLocale(QString::fromUtf8(language)));
        const QString tag = QString::fromUtf8(language);
        PartsFixture fixture;
        fixture.addOwnCamera("Wide");
        fixture.pair("node-a", "10.0.0.7", /*isLive=*/true);
        using Mode = CameraPresetLayoutMode;
        for (const Mode mode : {Mode::single, Mode::pictureInPicture, Mode::dualPip, Mode::sideBySide, Mode::splitVertical,
                                Mode::triple, Mode::tripleVertical, Mode::grid, Mode::mosaic}) {
            fixture.viewModel->setProgramLayoutMode(mode);
            ProgramFx fx = fixture.state().programFx;
            fx.logoEnabled = mode == Mode::single;
            fx.tickerEnabled = mode == Mode::grid;
            fx.tickerText = mode == Mode::grid ? "hello" : "";
            fx.scoreboardEnabled = mode == Mode::triple;
            fixture.viewModel->setProgramFx(fx);
            fixture.viewModel->setProgramLayoutSlot(0, "node-a", "node-a-cam");
            fixture.saveScene(std::string(valueName(mode)));
        }

        SourcesPane::Actions actions;
        auto* pane = new SourcesPane(*fixture.viewModel, actions, new QLabel(QStringLiteral("♪ music card")));
        pane->managePanel()->setOpen(true);
        std::unique_ptr<QWidget> paneHost(darkHost(pane, 560));
        paneHost->show();
        save(paneHost.get(), QStringLiteral("sources_pane"), tag);

        auto* toolbar = new LayoutToolbar(*fixture.viewModel);
        toolbar->setContentsMargins(16, 16, 16, 16);
        auto* aspect = new AspectQuickBar([](ProgramAspect) {});
        auto* column = new QWidget;
        auto* layout = new QVBoxLayout(column);
        layout->addWidget(toolbar);
        layout->addWidget(aspect);
        std::unique_ptr<QWidget> toolbarHost(darkHost(column, 520));
        toolbarHost->resize(520, 760);
        toolbarHost->show();
        save(toolbarHost.get(), QStringLiteral("layout_sheet"), tag);

        StateNotifier<BroadcastVmState> broadcast;
        StateNotifier<AudioState> audio;
        RecordingVmState recordingState;
        recordingState.isRecording = true;
        recordingState.elapsedSeconds = 307;
        recordingState.inputLeft = 0.6;
        recordingState.inputRight = 0.4;
        StateNotifier<RecordingVmState> recording(recordingState);
        SecondaryStack::Actions menuActions;
        menuActions.quickSlots = QuickPresetCard::Actions::forCamera(*fixture.viewModel);
        auto* stack = new SecondaryStack({*fixture.viewModel, broadcast, audio, recording}, menuActions, nullptr, nullptr);
        stack->resize(460, 900);
        stack->setStyleSheet(QStringLiteral("QWidget#secondaryStack { background: #F8F9FE; }"));
        stack->setAttribute(Qt::WA_StyledBackground);
        stack->show();
        save(stack, QStringLiteral("menu_sources"), tag);
        stack->setTab(2);
        save(stack, QStringLiteral("menu_record"), tag);
        delete stack;

        fixture.window->resize(700, 700);
        fixture.window->show();
        QCoro::Task<> picking = assignProgramSource(fixture.window.get(), *fixture.viewModel, fixture.state());
        save(fixture.window.get(), QStringLiteral("program_source_dialog"), tag);
    }
    AppLocalizations::overrideActiveLocale(std::nullopt);
}

}  // namespace
}  // namespace vlm::app::test
