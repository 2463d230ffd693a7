/*
 * Default ImageChoice: a single-file image dialog over the context, then the trimmed path is
 * handed to stashPickedImage and its result returned.
 */
#include "views/screens/live/parts/pickers/image_choice.h"

#include "l10n/app_localizations.h"
#include "services/fx_images/stash_picked_image.h"
#include "views/widgets/file_picker.h"

#include <QStringList>

namespace vlm::app {

QCoro::Task<QString> chooseStashedImage(QWidget* context)
{
    FilePicker::Request request;
    request.kind = FilePicker::Kind::images;
    request.title = AppLocalizations::copy(QStringLiteral("Choose image…"), QStringLiteral("เลือกรูปภาพ…"));
    request.nameFilter = QStringLiteral("Images (*.png *.jpg *.jpeg *.bmp *.gif *.webp)");
    request.objectName = QStringLiteral("pickImageDialog");
    const QStringList picked = co_await FilePicker::picked(FilePicker::open(context, request));
    // No file or a blank path gives an empty string, which callers treat as nothing chosen.
    if (picked.isEmpty() || picked.front().trimmed().isEmpty())
        co_return QString();
    co_return co_await stashPickedImage(picked.front().trimmed());
}

}  // namespace vlm::app
