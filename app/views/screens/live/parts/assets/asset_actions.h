#pragma once

#include "views/screens/live/parts/assets/asset_editors.h"
#include "views/screens/live/parts/assets/asset_spec.h"
#include "views/screens/live/parts/pickers/image_choice.h"

#include <qcoro/qcorotask.h>

class QWidget;

namespace vlm::app {

class LocalCameraViewModel;

// What the assets do to the program look. Each reads the look as it is when it applies, so a
// change made meanwhile (another sheet, a dialog's wait) is never written back over.
QCoro::Task<> toggleAsset(QWidget* context, LocalCameraViewModel& camera, AssetSpec spec, AssetEditors editors);
QCoro::Task<> resizeAsset(QWidget* context, LocalCameraViewModel& camera, AssetSpec spec, AssetEditors editors);
void removeAsset(LocalCameraViewModel& camera, const AssetSpec& spec);

// "News ticker": the trimmed text, on while it is not empty.
QCoro::Task<> editAssetTicker(QWidget* context, LocalCameraViewModel& camera, AssetEditors editors);
// A new lower third, added when it has text or follows the player.
QCoro::Task<> addAssetLowerThird(QWidget* context, LocalCameraViewModel& camera, AssetEditors editors);
// A picked picture, copied into the graphics' folder, as a new overlay.
QCoro::Task<> addAssetImage(QWidget* context, LocalCameraViewModel& camera, ImageChoice chooseImage);

}  // namespace vlm::app
