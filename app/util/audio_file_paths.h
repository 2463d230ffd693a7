#pragma once

#include "models/audio_track.h"
#include "util/durable_copy_index.h"

#include <QString>

#include <optional>
#include <vector>

namespace vlm::app {

// How saved track paths are written relative to the documents folder and read back, so a
// saved list keeps working when the documents folder moves. Every operation gets the
// documents folder from its caller; without one, paths pass through unchanged.
class AudioFilePaths {
public:
    using DocumentsDir = std::optional<QString>;

    inline static const QString kDocumentsPrefix = QStringLiteral("velmorant-documents://");

    // The user's documents folder, or none when the lookup fails.
    static DocumentsDir documentsDirectory();

    static QString pathForPersistence(const QString& path, const DocumentsDir& documents);
    // The durable-copy search uses the index, which a loader builds once for its whole list.
    static QString resolvePersistedPath(const QString& stored, const DocumentsDir& documents,
                                        DurableCopyIndex& index);
    static QString resolvePersistedPath(const QString& stored, const DocumentsDir& documents);
    static AudioTrack trackWithPath(const AudioTrack& track, const QString& path);

    // A track's saved form, its path as pathForPersistence writes it.
    static nlohmann::ordered_json persistedTrackJson(const AudioTrack& track, const DocumentsDir& documents);
    // Resolves each saved path in place; true when any path changed (the list is then worth saving).
    static bool resolvePersistedPaths(std::vector<AudioTrack>& tracks, const DocumentsDir& documents,
                                      DurableCopyIndex& index);

private:
    static std::optional<QString> _findDurableCopyByName(const QString& path, DurableCopyIndex& index);
    static bool _isNetworkPath(const QString& path);
};

}  // namespace vlm::app
