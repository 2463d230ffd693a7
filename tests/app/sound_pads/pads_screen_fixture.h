/*
 * Gives sound-pad widget tests a long-press helper and a fixture that serves the pad view model
 * through a provider container, so the pads screen and the deck read the same instance. SetUp
 * registers a factory over the base fixture's bridge, preferences and environment, and pins the
 * locale to English so text checks hold. openScreen waits for the model's load before it builds
 * and shows the screen. TearDown drops the screen and deck before it disposes the providers, then
 * clears the locale override.
 */
#pragma once

#include "app/sound_pads/sound_pad_fixture.h"
#include "app/widget_input.h"
#include "l10n/app_localizations.h"
#include "util/provider_container.h"
#include "views/screens/sound_pads/pad_grid.h"
#include "views/screens/sound_pads/pad_tile.h"
#include "views/screens/sound_pads/sound_pad_deck.h"
#include "views/screens/sound_pads/sound_pads_screen.h"
#include "views/widgets/tap_target.h"

#include <QApplication>
#include <QMouseEvent>

namespace vlm::app::testing {

// A press held until the widget has seen a long press (a loaded machine can fire its timer
// late; another kind of widget is held for the long-press time), then released.
inline void longPress(QWidget* widget)
{
    // The press lands at the widget's centre, mapped to global coordinates for the event.
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A TapTarget reports its long press by signal, so the wait ends on that signal, with a 10 s
    // limit, instead of after a fixed delay.
    if (auto* target = qobject_cast<TapTarget*>(widget)) {
        bool held = false;
        const auto connection = QObject::connect(target, &TapTarget::longPressed, [&held]() { held = true; });
        QApplication::sendEvent(widget, &press);
        test::waitUntil([&held]() { return held; }, 10000);
        // The connection is dropped before returning because the lambda holds the local `held` by
        // reference.
        QObject::disconnect(connection);
    } else {
        QApplication::sendEvent(widget, &press);
        // Any other widget is held for the long-press time plus 80 ms of slack.
        test::pumpEvents(TapTarget::kLongPressMs + 80);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
    // Pumping after the release lets queued slots run before the caller checks their effects.
    test::pumpEvents(20);
}

// The pads screen and the deck on the real pad view model over a fake bridge.
class PadsScreenFixture : public SoundPadFixture {
protected:
    void SetUp() override
    {
        SoundPadFixture::SetUp();
        AppLocalizations::overrideActiveLocale(QLocale(QLocale::English));
        // The factory captures `this`, so the model it builds runs over this fixture's own bridge
        // and preferences.
        providers.provide<SoundPadViewModel>([this](ProviderContainer&) {
            return std::make_unique<SoundPadViewModel>(bridge, preferences, environment());
        });
    }

    void TearDown() override
    {
        // The widgets are reset before the providers are disposed, so none outlives the view model
        // it reads.
        screen.reset();
        deck.reset();
        providers.dispose();
        AppLocalizations::overrideActiveLocale(std::nullopt);
    }

    SoundPadViewModel& pads() { return providers.read<SoundPadViewModel>(); }

    SoundPadsScreen& openScreen(int width, int height = 900)
    {
        test::finish(pads().waitUntilLoaded());
        screen = std::make_unique<SoundPadsScreen>(providers);
        screen->resize(width, height);
        screen->show();
        test::pumpEvents(40);
        return *screen;
    }

    // There is no bounds check: the index must be below the grid's tile count.
    PadTile* tile(int index) const { return screen->grid()->tiles()[static_cast<std::size_t>(index)]; }

    ProviderContainer providers;
    std::unique_ptr<SoundPadsScreen> screen;
    std::unique_ptr<SoundPadDeck> deck;
};

}  // namespace vlm::app::testing
