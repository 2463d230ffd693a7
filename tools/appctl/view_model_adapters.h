#pragma once

#include "view_model_adapter.h"

#include "hand_over_clock.h"
#include "models/audio_track.h"
#include "platform/channel_client.h"

#include <QSize>

#include <memory>
#include <optional>

namespace vlm::appctl {

// One factory per adapter file; makeViewModelAdapters() lists them all.
std::unique_ptr<ViewModelAdapter> makeCameraAdapter();
std::unique_ptr<ViewModelAdapter> makeBroadcastAdapter();
std::unique_ptr<ViewModelAdapter> makeAudioAdapter();
std::unique_ptr<ViewModelAdapter> makePlaylistsAdapter();
std::unique_ptr<ViewModelAdapter> makeSettingsAdapter();
std::unique_ptr<ViewModelAdapter> makeRecordingAdapter();
std::unique_ptr<ViewModelAdapter> makeSoundPadAdapter();
std::unique_ptr<ViewModelAdapter> makeEffectsAdapter();
std::unique_ptr<ViewModelAdapter> makeDjAdapter();
std::unique_ptr<ViewModelAdapter> makeMjpegViewerAdapter();
// With a size, the studio monitor is shown in a window of that size. The clock (borrowed) times
// the tap's pictures where they reach the host.
std::unique_ptr<ViewModelAdapter> makeProgramAdapter(std::optional<QSize> monitorSize, hostctl::HandOverClock& handOvers);

// A track argument in the track's own JSON form.
app::AudioTrack audioTrackFrom(const Json& json);

// An operation's answer from the host: its value, or an OperationError with its failure.
Json outcomeResult(const app::CallOutcome& outcome);

}  // namespace vlm::appctl
