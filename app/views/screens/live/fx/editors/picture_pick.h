#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace vlm::app {

// The graphics' one way to pick a picture: Qt's own file dialog filtered to the picture types
// Qt reads, then a copy into the FX pictures folder (on a worker). Nothing when the dialog is
// cancelled or the path is blank; the picked path itself when the copy fails.
QCoro::Task<std::optional<QString>> pickFxPicture(QWidget* anchor, QString objectName);

// "Images (*.png *.jpg …)" from the formats Qt can read here.
QString pictureNameFilter();

}  // namespace vlm::app
