/*
 * Finds the ffmpeg program and judges its listings for the support check. locate tries the
 * executable's folder first, then each PATH entry in order, through candidateIn, and returns the
 * first hit. The two listing tests share listsEntry, which scans the listing text a caller passes
 * in row by row.
 */
#include "ffmpeg_capabilities.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace vlm::app {

namespace {

QString candidateIn(const QString& directory)
{
    // Empty or relative folders are skipped, so PATH entries such as "." or "bin" never match;
    // cleanPath also folds a trailing slash, so "/usr/bin/" gives "/usr/bin/ffmpeg".
    if (directory.isEmpty() || !QDir::isAbsolutePath(directory))
        return {};
    const QFileInfo candidate(QDir::cleanPath(directory + QStringLiteral("/ffmpeg")));
    return candidate.isFile() && candidate.isExecutable() ? candidate.filePath() : QString();
}

// A listing row is "<flags> <name> <description>"; true when a row's flags contain `flag`
// and its name is `name`.
bool listsEntry(const QString& listing, QChar flag, const QString& name)
{
    for (const QString& line : listing.split(QLatin1Char('\n'))) {
        // simplified() collapses runs of spaces, so a row like " A....D aac   AAC" splits into
        // "A....D" and "aac". Rows with fewer than two fields, such as blank lines, fail the size
        // test. The flag may sit anywhere in the first field.
        const QStringList fields = line.simplified().split(QLatin1Char(' '));
        if (fields.size() >= 2 && fields[1] == name && fields[0].contains(flag))
            return true;
    }
    return false;
}

}  // namespace

QString FfmpegCapabilities::locate(const QString& executableDirectory, const QString& searchPath)
{
    if (const QString beside = candidateIn(executableDirectory); !beside.isEmpty())
        return beside;
    // Only ':' separates entries; empty ones from "::" or a trailing ':' are dropped, and the
    // earliest matching entry wins.
    for (const QString& entry : searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (const QString found = candidateIn(entry); !found.isEmpty())
            return found;
    }
    return {};
}

bool FfmpegCapabilities::listsAacEncoder(const QString& encodersListing)
{
    return listsEntry(encodersListing, QLatin1Char('A'), QStringLiteral("aac"));
}

bool FfmpegCapabilities::listsFlvMuxer(const QString& muxersListing)
{
    return listsEntry(muxersListing, QLatin1Char('E'), QStringLiteral("flv"));
}

}  // namespace vlm::app
