#pragma once

#include "captured_program_frame.h"

#include <QImage>
#include <QSize>
#include <QString>

class QWidget;

namespace vlm::app {

// How a picture is fitted into the frame: `cover` fills it and crops the overflow,
// `contain` shows all of it on black.
enum class FrameFit { cover, contain };

// Renders `boundary` straight into a black RGBA image of `size` pixels, scaled by `fit`
// and centred. Null when the widget is absent, hidden or empty.
QImage renderFittedFrame(QWidget* boundary, QSize size, FrameFit fit);

// Captures the widget named `label` (see NamedWidgets) at width x height, fitted by `fit`;
// none while no such widget is shown.
ProgramCapture fittedBoundaryFrameCapture(const QString& label, int width, int height, FrameFit fit);

}  // namespace vlm::app
