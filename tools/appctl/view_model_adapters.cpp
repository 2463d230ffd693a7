/*
 * Builds the fixed, ordered list of view-model adapters. It also offers two helpers that turn a
 * track argument and a host call's outcome into plain values or OperationErrors. Only the program
 * adapter gets the monitor size and the borrowed hand-over clock.
 */
#include "view_model_adapters.h"

#include "json_values.h"

namespace vlm::appctl {

std::vector<std::unique_ptr<ViewModelAdapter>> makeViewModelAdapters(std::optional<QSize> monitorSize,
                                                                  hostctl::HandOverClock& handOvers)
{
    // Register a new view model's adapter here, after the ones it reads.
    std::vector<std::unique_ptr<ViewModelAdapter>> adapters;
    adapters.push_back(makeSettingsAdapter());
    adapters.push_back(makePlaylistsAdapter());
    adapters.push_back(makeAudioAdapter());
    adapters.push_back(makeBroadcastAdapter());
    adapters.push_back(makeCameraAdapter());
    adapters.push_back(makeRecordingAdapter());
    adapters.push_back(makeSoundPadAdapter());
    adapters.push_back(makeEffectsAdapter());
    adapters.push_back(makeDjAdapter());
    adapters.push_back(makeMjpegViewerAdapter());
    adapters.push_back(makeProgramAdapter(monitorSize, handOvers));
    return adapters;
}

app::AudioTrack audioTrackFrom(const Json& json)
{
    auto track = app::AudioTrack::fromJson(json);
    // An empty value means the JSON held no usable track, and it is reported as an OperationError.
    if (!track.value)
        throw OperationError("a track needs the texts id, title and filePath");
    return *track.value;
}

Json outcomeResult(const app::CallOutcome& outcome)
{
    // A failure takes precedence over any value, giving a message such as "play failed: busy:
    // already playing".
    if (outcome.failure)
        throw OperationError(outcome.failure->method + " failed: " + outcome.failure->code + ": "
                             + outcome.failure->message);
    return hostctl::toJson(outcome.value);
}

}  // namespace vlm::appctl
