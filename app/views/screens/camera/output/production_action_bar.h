#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace vlm::app {

class BreakpointRow;

// The four production buttons: microphone, preview, cut and live. Each is enabled only while
// its test passes and it has an action. One row with equal widths from 640 wide, else stacked.
class ProductionActionBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRowBreakpoint = 640;

    struct Values {
        bool micOn = false;
        bool previewing = false;
        bool programLive = false;
        bool canMic = false;
        bool canPreview = false;
        bool canCut = false;
        bool canLive = false;
        std::function<void()> onMic;
        std::function<void()> onPreview;
        std::function<void()> onCut;
        std::function<void()> onLive;
    };

    explicit ProductionActionBar(QWidget* parent = nullptr);
    void setValues(Values values);

    QPushButton* micButton() const { return _mic; }
    QPushButton* previewButton() const { return _preview; }
    QPushButton* cutButton() const { return _cut; }
    QPushButton* liveButton() const { return _live; }
    bool isOneRow() const;

private:
    Values _values;
    BreakpointRow* _row;
    QPushButton* _mic;
    QPushButton* _preview;
    QPushButton* _cut;
    QPushButton* _live;
};

}  // namespace vlm::app
