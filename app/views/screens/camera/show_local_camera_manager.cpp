#include "show_local_camera_manager.h"

#include "l10n/app_localizations.h"
#include "views/widgets/bottom_sheet.h"

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

namespace vlm::app {

namespace {

constexpr int kDialogMinWindowWidth = 840;

QWidget* standInContent(QWidget* parent)
{
    auto* content = new QWidget(parent);
    content->setObjectName(QStringLiteral("localCameraManager"));
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 20, 24, 24);
    auto* title = new QLabel(AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")), content);
    QFont titleFont = title->font();
    titleFont.setPixelSize(18);
    titleFont.setWeight(QFont::Bold);
    title->setFont(titleFont);
    column->addWidget(title);
    auto* note = new QLabel(AppLocalizations::copy(QStringLiteral("The camera manager is not built yet."),
                                                   QStringLiteral("ตัวจัดการกล้องยังไม่พร้อมใช้งาน")),
                            content);
    note->setWordWrap(true);
    column->addWidget(note);
    return content;
}

}  // namespace

void showLocalCameraManager(QWidget* context)
{
    QWidget* window = context->window();
    if (window->width() >= kDialogMinWindowWidth) {
        auto* dialog = new QDialog(window);
        dialog->setObjectName(QStringLiteral("localCameraManagerDialog"));
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setWindowTitle(AppLocalizations::copy(QStringLiteral("Cameras"), QStringLiteral("กล้อง")));
        auto* layout = new QVBoxLayout(dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(standInContent(dialog));
        dialog->resize(480, 200);
        dialog->open();
        return;
    }
    new BottomSheet(window, standInContent(nullptr));
}

}  // namespace vlm::app
