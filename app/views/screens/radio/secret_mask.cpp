/*
 * Masks secrets in text meant for display. Stream keys are cut to a short visible start plus
 * "***"; the user part before a URL's host and the value of any query parameter named after a
 * secret become "***". Both patterns are compiled once as function statics. Both public entries
 * mask keys first, then the URL parts.
 */
#include "secret_mask.h"

#include <QRegularExpression>

#include <algorithm>

namespace vlm::app {

namespace {

const QRegularExpression& userInfoPattern()
{
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.-]*://)[^/@\\s]+@"));
    return userInfo;
}

// The value of a query parameter that names a secret, wherever such a parameter shows.
const QRegularExpression& secretParameterPattern()
{
    static const QRegularExpression parameter(QStringLiteral("([?&;](?:passphrase|password|pass|key|token|secret)=)[^&#;\\s]+"),
                                              QRegularExpression::CaseInsensitiveOption);
    return parameter;
}

QString maskUserInfo(QString text)
{
    // Parameters go first; "?key=abc&x=1" becomes "?key=***&x=1", and the value stops at &, #, ;
    // or whitespace.
    text.replace(secretParameterPattern(), QStringLiteral("\\1***"));
    return text.replace(userInfoPattern(), QStringLiteral("\\1***@"));
}

QString maskKey(QString text, const QString& key)
{
    if (key.isEmpty())
        return text;
    // Keys of 8 or more characters show 4; shorter ones show half, rounded down, so 7 shows 3 and
    // a one-character key shows none and becomes "***".
    const qsizetype visible = key.size() >= 8 ? 4 : key.size() / 2;
    return text.replace(key, key.left(visible) + QStringLiteral("***"));
}

}  // namespace

QString maskKeyInUrl(const QString& url, const QString& streamKey)
{
    return maskUserInfo(maskKey(url, streamKey));
}

bool hasUserInfo(const QString& url)
{
    return url.contains(userInfoPattern());
}

QString maskSecrets(const QString& text, const QStringList& streamKeys)
{
    QStringList keys;
    for (const QString& key : streamKeys) {
        // Both the raw and the trimmed form are masked, so a key stored with surrounding spaces
        // still matches in the text; empty forms and repeats are dropped.
        for (const QString& form : {key, key.trimmed()}) {
            if (!form.isEmpty() && !keys.contains(form))
                keys.append(form);
        }
    }
    // Longer keys first, so that a key containing another is masked whole.
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QString masked = text;
    for (const QString& key : keys)
        masked = maskKey(masked, key);
    return maskUserInfo(masked);
}

}  // namespace vlm::app
