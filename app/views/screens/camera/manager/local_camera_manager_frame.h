#pragma once

#include "views/widgets/overlay/overlay_scrim.h"

#include <QVariant>

namespace vlm::app {

class LocalCameraViewModel;
class LocalCamerasScreen;

// Presents the camera manager on its window's overlay layer: from a window width of 840 a
// centred dialog (48/32 px insets, radius 24 with the content clipped, at most 680 × 780),
// below it a sheet that opens at 0.92 of the height and is dragged by its header between 0.5
// and 0.97; dragged well below half it closes. The close button, Esc and a click beside it
// close it too. It emits settled() once and deletes itself.
class LocalCameraManagerFrame : public OverlayScrim {
    Q_OBJECT
public:
    enum class Form { dialog, sheet };

    static constexpr int kDialogMinWindowWidth = 840;
    static constexpr int kDialogSideInset = 48;
    static constexpr int kDialogTopInset = 32;
    static constexpr int kDialogMaxWidth = 680;
    static constexpr int kDialogMaxHeight = 780;
    static constexpr int kDialogRadius = 24;
    static constexpr double kSheetInitialFraction = 0.92;
    static constexpr double kSheetMinFraction = 0.5;
    static constexpr double kSheetMaxFraction = 0.97;
    static constexpr double kSheetCloseFraction = 0.35;

    // The form the window's width asks for.
    static Form formFor(int windowWidth);

    // Shows at once over window, which must be a top-level window: the manager outlives the
    // pages inside it (a role change replaces them).
    LocalCameraManagerFrame(QWidget* window, LocalCameraViewModel& camera);

    Form form() const { return _form; }
    LocalCamerasScreen* screen() const { return _screen; }
    double sheetFraction() const { return _fraction; }
    void close();

signals:
    void settled(const QVariant& answer);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void _setFraction(double fraction);
    void _endDrag();

    Form _form = Form::dialog;
    LocalCamerasScreen* _screen = nullptr;
    QWidget* _panel = nullptr;
    double _fraction = kSheetInitialFraction;
    bool _isDragging = false;
    double _dragStartY = 0;
    double _dragStartFraction = 0;
    bool _hasEnded = false;
};

}  // namespace vlm::app
