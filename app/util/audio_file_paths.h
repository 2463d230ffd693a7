#pragma once

#include "models/audio_track.h"
#include "util/durable_copy_index.h"

#include <QString>

#include <optional>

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

    static bool _isNetworkPath(const QString& path);
    static std::optional<QString> _findDurableCopyByName(const QString& path, DurableCopyIndex& index);
};

}  // namespace vlm::app
