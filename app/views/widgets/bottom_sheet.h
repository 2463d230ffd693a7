#pragma once

#include "theme/app_theme.h"
#include "views/widgets/overlay/overlay_scrim.h"

#include <QVariant>

namespace vlm::app {

// A sheet that rises from the bottom of its window on the overlay layer: a scrim and a panel
// with rounded top corners holding one content widget. Esc, a click on the
// scrim or dismiss() end it with nothing; settle(value) ends it with value. It never runs an
// event loop of its own: it emits settled() once and deletes itself. Await it with awaitAnswer.
class BottomSheet : public OverlayScrim {
    Q_OBJECT
public:
    // Shows at once over host's window; host going ends it. Takes ownership of content.
    // A dark surface brings the dark palette with it: what the panel holds draws its scroll
    // bars, fields and cards from the palette, and the studio's is light.
    BottomSheet(QWidget* host, QWidget* content, QRgb surface = AppTheme::kSurface);

    void dismiss();
    void settle(const QVariant& value);

signals:
    void settled(const QVariant& answer);

private:
    bool _hasEnded = false;
};

}  // namespace vlm::app
