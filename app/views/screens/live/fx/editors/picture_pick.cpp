/*
 * Builds a file filter from the formats QImageReader reports and opens the shared file picker with
 * it. When a non-blank path comes back, it awaits stashPickedImage on the first file and returns
 * whatever string that yields.
 */
#include "picture_pick.h"

#include "l10n/app_localizations.h"
#include "services/fx_images/stash_picked_image.h"
#include "views/widgets/file_picker.h"

#include <QImageReader>
#include <QStringList>

namespace vlm::app {

// With formats png and jpg this yields "Images (*.png *.jpg)", with the word in the current
// language.
QString pictureNameFilter()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return AppLocalizations::copy(QStringLiteral("Images"), QStringLiteral("รูปภาพ")) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

QCoro::Task<std::optional<QString>> pickFxPicture(QWidget* anchor, QString objectName)
{
    const FilePicker::Request request{.kind = FilePicker::Kind::images,
                                      .title = AppLocalizations::copy(QStringLiteral("Choose image…"),
                                                                      QStringLiteral("เลือกรูปจากเครื่อง…")),
                                      .nameFilter = pictureNameFilter(),
                                      .objectName = objectName};
    QFileDialog* dialog = FilePicker::open(anchor, request);
    const QStringList files = co_await FilePicker::picked(dialog);
    // A cancelled dialog gives an empty list; a path of only whitespace is also treated as nothing
    // picked.
    if (files.isEmpty() || files.first().trimmed().isEmpty())
        co_return std::nullopt;
    // Only the first file is used, even if the dialog returned several.
    const QString picked = files.first();
    const QString stored = co_await stashPickedImage(picked);
    co_return stored;
}

}  // namespace vlm::app
