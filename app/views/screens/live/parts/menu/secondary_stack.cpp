/*
 * Builds the menu sheet's three-page content and runs the sheet. The constructor fills the pages
 * through menuPage, ties each card to its notifier with bindSlice, and wraps every action that
 * leaves the sheet in _leaving, so it only emits leaveWith. showMenuSheet connects that signal to
 * the sheet: the chosen action is stored, the sheet settles, and the action runs only after the
 * answer has arrived and one more event-loop turn has passed. The tab bar and the stacked pages
 * share the indices 0, 1 and 2, and setTab moves both of them together.
 */
#include "views/screens/live/parts/menu/secondary_stack.h"

#include "l10n/app_localizations.h"
#include "util/state_slice.h"
#include "viewmodels/camera/local_camera_view_model.h"
#include "views/screens/live/parts/menu/radio_secondary_card.h"
#include "views/screens/live/parts/menu/record_card.h"
#include "views/screens/live/parts/menu/lan_role_card.h"
#include "views/screens/live/parts/menu/segmented_tabs.h"
#include "views/screens/live/parts/menu/live_session_card.h"
#include "views/screens/live/console/console_sheet.h"
#include "views/widgets/bottom_sheet.h"
#include "views/widgets/overlay/overlay_answer.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <memory>

namespace vlm::app {
namespace {

// Lays the given cards in a column 16 px apart, then adds a stretch. Cards can come from optional
// makers, so a null card is skipped and the page simply has fewer rows.
QWidget* menuPage(QWidget* parent, std::initializer_list<QWidget*> cards)
{
    auto* widget = new QWidget(parent);
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (QWidget* card : cards) {
        if (card)
            column->addWidget(card);
    }
    // The stretch takes the spare height, so short pages keep their cards at the top.
    column->addStretch(1);
    return widget;
}

}  // namespace

SecondaryStack::SecondaryStack(States states, Actions actions, const CardMaker& makeMusicCard,
                               const CardMaker& makeSoundPadDeck, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("secondaryStack"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    // The order of the tabs must match the order in which pages are added below, because setTab
    // passes the same index to both.
    _tabs = new SegmentedTabs({{GlyphIcon::Kind::videocam, AppLocalizations::copy(QStringLiteral("Sources"), QStringLiteral("แหล่งภาพ"))},
                               {GlyphIcon::Kind::musicLibrary, AppLocalizations::copy(QStringLiteral("Audio"), QStringLiteral("เสียง"))},
                               {GlyphIcon::Kind::dot, AppLocalizations::copy(QStringLiteral("Record"), QStringLiteral("อัด"))}},
                              [this](int index) { setTab(index); }, this);
    column->addWidget(_tabs);

    // The role action is not wrapped in _leaving because it needs the chosen role. It emits a
    // closure that has already bound the role, and does nothing when setRole is empty.
    _role = new LanRoleCard({[this, setRole = actions.setRole](LocalCameraRole role) {
                              // A new role replaces the shell under the sheet: the sheet goes first.
                              if (setRole)
                                  emit leaveWith([setRole, role]() { setRole(role); });
                          },
                          actions.refreshDiscovery, _leaving(actions.openCameraManager)},
                         this);
    auto* quick = new QuickPresetCard(states.camera, actions.quickSlots, this);
    _radio = new RadioSecondaryCard({_leaving(actions.openRadio), _leaving(actions.openPlaylist), actions.toggleBroadcast}, this);
    _record = new RecordCard({actions.toggleRecording, _leaving(actions.openRecordings), actions.openPermissionSettings}, this);
    _session = new LiveSessionCard(_leaving(actions.openRecordings), this);

    auto* pagesHost = new QWidget(this);
    _pages = new QStackedLayout(pagesHost);
    _pages->addWidget(menuPage(pagesHost, {_role, quick}));
    // A missing maker gives a null card, which menuPage leaves out. Each maker gets an open action
    // that leaves the sheet first.
    QWidget* musicCard = makeMusicCard ? makeMusicCard(_leaving(actions.openPlaylist)) : nullptr;
    QWidget* soundPadDeck = makeSoundPadDeck ? makeSoundPadDeck(_leaving(actions.openSoundPads)) : nullptr;
    _pages->addWidget(menuPage(pagesHost, {musicCard, soundPadDeck, _radio}));
    _pages->addWidget(menuPage(pagesHost, {_record, _session}));
    column->addWidget(pagesHost, 1);

    // Every publication: the cards read little, and ages and flags move with each hello.
    bindSlice(
        this, states.camera, [](const LocalCameraVmState&) { return 0; },
        [this, &camera = states.camera](int) {
            // The slice is the constant 0, and the comparer always reports a change. Both cards
            // therefore read the full state straight from the view model rather than from the
            // slice.
            _role->setState(camera.state());
            _session->setCamera(camera.state());
        },
        [](int, int) { return false; });
    // The slice is the live count, the channel count and the selected source. The callback ignores
    // it and passes the notifier's whole state to the radio and session cards.
    bindSlice(
        this, states.broadcast,
        [](const BroadcastVmState& state) {
            return std::make_tuple(state.liveCount(), state.channels.size(), state.selectedSource);
        },
        [this, &broadcast = states.broadcast](const auto&) {
            _radio->setBroadcast(broadcast.state());
            _session->setBroadcast(broadcast.state());
        });
    // The slice holds the microphone and left/right levels and the current track's title, which is
    // empty when there is no track. The radio card gets the full audio state.
    bindSlice(
        this, states.audio,
        [](const AudioState& state) {
            const AudioTrack* track = state.currentTrack();
            return std::make_tuple(state.micVu, state.vuLeft, state.vuRight, track ? track->title : QString());
        },
        [this, &audio = states.audio](const auto&) { _radio->setAudio(audio.state()); });
    // Here the whole recording state is the slice, and it is handed directly to the record card.
    bindSlice(
        this, states.recording, [](const RecordingVmState& state) { return state; },
        [this](const RecordingVmState& state) { _record->setState(state); });
}

// Wraps an action so that invoking it only emits leaveWith. An empty action gives a callable that
// does nothing, so cards can be given actions the caller left out.
std::function<void()> SecondaryStack::_leaving(std::function<void()> action)
{
    return [this, action = std::move(action)]() {
        if (action)
            emit leaveWith(action);
    };
}

int SecondaryStack::tab() const
{
    return _pages->currentIndex();
}

// There is no range check. The tab bar's own tap handler calls this, so the highlight moves only
// through this path.
void SecondaryStack::setTab(int index)
{
    _tabs->setSelected(index);
    _pages->setCurrentIndex(index);
}

// A new stack is built for each call, so the sheet always opens on page 0. The task ends after the
// sheet's answer, and after the chosen action runs if there is one.
QCoro::Task<> showMenuSheet(QWidget* context, SecondaryStack::States states, SecondaryStack::Actions actions,
                            SecondaryStack::CardMaker makeMusicCard, SecondaryStack::CardMaker makeSoundPadDeck)
{
    auto* stack = new SecondaryStack(states, std::move(actions), makeMusicCard, makeSoundPadDeck);
    BottomSheet* sheet = openConsoleSheet(context, stack, ConsoleSheetLook::dark, true, QStringLiteral("liveMenuSheet"));
    // The action is shared between the connected lambda and this coroutine frame, so it survives
    // after the signal handler has returned.
    auto next = std::make_shared<std::function<void()>>();
    QObject::connect(stack, &SecondaryStack::leaveWith, sheet, [sheet, next](const std::function<void()>& action) {
        *next = action;
        // Settling with true ends the wait below. A later leaveWith before the wait ends would
        // overwrite the stored action.
        sheet->settle(true);
    });
    co_await awaitAnswer<bool>(sheet);
    // An empty action means the sheet closed some other way, so nothing is run.
    if (!*next)
        co_return;
    // The answer comes before the sheet hides; the action waits for that.
    QTimer afterClose;
    afterClose.setSingleShot(true);
    afterClose.start(0);
    co_await afterClose;
    (*next)();
}

}  // namespace vlm::app
