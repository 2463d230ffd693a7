#pragma once

#include <QScrollArea>

class QVBoxLayout;

namespace vlm::app {

// The scrolling list of a picker dialog: its rows one under the other on the dialog's own
// background, as high as they need up to a limit, then scrolling.
class PickerList : public QScrollArea {
    Q_OBJECT
public:
    explicit PickerList(QWidget* parent);

    QWidget* body() const { return _body; }
    QVBoxLayout* rows() const { return _rows; }
    // Call once the rows are in.
    void fit(int maxHeight);

private:
    QWidget* _body = nullptr;
    QVBoxLayout* _rows = nullptr;
};

}  // namespace vlm::app
