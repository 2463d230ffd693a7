/*
 * Extracts an RTMP server URL and a stream key from pasted text. parseRtmpBlob takes the first
 * rtmp or rtmps address and blanks it out. keyCandidates then splits the rest on line breaks,
 * commas and semicolons and strips a leading label such as "Stream key:". It offers each piece
 * whole, then its words from last to first, and the first candidate that looksLikeKey accepts
 * wins. Failing that, the key comes from the URL's last path segment when the path has at least
 * two segments.
 */
#include "util/rtmp_blob_parser.h"

#include <QRegularExpression>
#include <QStringList>

namespace vlm::app {

namespace {

const QRegularExpression& rtmpUrlPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(rtmps?://[^\s"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// Any further address (a backup server, a dashboard link) is blanked out with the first
// one, so that no part of it can be taken for the key.
const QRegularExpression& anyUrlPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"([a-z][a-z0-9+.\-]*://[^\s"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& separatorPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"([\r\n,;]+)"));
    return pattern;
}

const QRegularExpression& labelPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(server|url|stream|key|address|rtmp)[\w\s()]*[:=]\s*)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& whiteSpacePattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\s+)"));
    return pattern;
}

const QRegularExpression& keyCharactersPattern()
{
    // Letters, digits and the characters of query strings; any other character, such as a quote,
    // rejects the word.
    static const QRegularExpression pattern(QStringLiteral(R"(^[A-Za-z0-9_\-.?=&%:/]+$)"));
    return pattern;
}

QStringList keyCandidates(QString rest)
{
    rest.replace(anyUrlPattern(), QStringLiteral(" "));
    QStringList candidates;
    for (const QString& rawPiece : rest.split(separatorPattern())) {
        QString piece = rawPiece.trimmed();
        piece.remove(labelPattern());
        piece = piece.trimmed();
        if (piece.isEmpty())
            continue;
        candidates.append(piece);
        const QStringList words = piece.split(whiteSpacePattern(), Qt::SkipEmptyParts);
        // Words are added only when a piece has several, and last first; e.g. "copy this
        // abc_123xyz" yields the whole piece, which its spaces rule out, then "abc_123xyz", "this"
        // and "copy".
        if (words.size() >= 2) {
            for (auto word = words.crbegin(); word != words.crend(); ++word)
                candidates.append(*word);
        }
    }
    return candidates;
}

// The key at the end of the URL's path, when the path has at least two segments.
RtmpSetup splitKeyFromPath(const QString& url)
{
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    // Searching from just past "://" finds the slash that ends the host.
    const qsizetype slash = url.indexOf(QLatin1Char('/'), scheme + 3);
    if (slash < 0)
        return RtmpSetup{url, QString()};
    QStringList segments = url.mid(slash + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (segments.size() < 2)
        return RtmpSetup{url, QString()};
    const QString key = segments.takeLast();
    return RtmpSetup{url.left(slash + 1) + segments.join(QLatin1Char('/')), key};
}

}  // namespace

std::optional<RtmpSetup> parseRtmpBlob(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = rtmpUrlPattern().match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QString url = match.captured(0);

    QString rest = trimmed;
    // A space instead of plain removal keeps the text on either side from joining into one word.
    rest.replace(match.capturedStart(0), match.capturedLength(0), QStringLiteral(" "));
    for (const QString& candidate : keyCandidates(rest)) {
        if (looksLikeKey(candidate))
            return RtmpSetup{url, candidate};
    }
    return splitKeyFromPath(url);
}

bool looksLikeKey(const QString& text)
{
    if (text.size() < 6)
        return false;
    for (const QChar character : text) {
        if (character.isSpace())
            return false;
    }
    const QString lower = text.toLower();
    static const QStringList labels{QStringLiteral("server"), QStringLiteral("url"), QStringLiteral("stream"),
                                    QStringLiteral("address"), QStringLiteral("streamkey")};
    if (labels.contains(lower))
        return false;
    if (!keyCharactersPattern().match(text).hasMatch())
        return false;
    // The character set admits ':' and '/', so an address has to be refused here.
    if (text.contains(QLatin1String("://")))
        return false;
    // A word with a digit, underscore or hyphen passes at six characters; one of letters and dots
    // alone needs sixteen, so a plain word such as "password" is refused.
    for (const QChar character : text) {
        if (character.isDigit() || character == QLatin1Char('_') || character == QLatin1Char('-'))
            return true;
    }
    return text.size() >= 16;
}

}  // namespace vlm::app
