#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace vlm::app {

// The content column of an update dialog, inside a scrolling area: as wide as a dialog reads
// well (less on a narrow screen) and at most two fifths of the screen's height, so whatever a
// manifest or a server sends, the dialog and its buttons stay on screen. Shorter content shows
// whole, without scroll bars.
class UpdateDialogContent : public QScrollArea {
    Q_OBJECT
public:
    static constexpr int kPreferredWidth = 460;

    explicit UpdateDialogContent(QWidget* parent);

    QVBoxLayout* column() const { return _column; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVBoxLayout* _column;
};

}  // namespace vlm::app
