#pragma once

#include <QWidget>

#include <functional>

namespace vlm::app {

class CompactButton;
struct LocalCameraNode;

// A node card's switches side by side: microphone and preview always, live only while the
// node can go live, cut only while it previews without being live.
class RemoteNodeActionBarCompact : public QWidget {
    Q_OBJECT
public:
    struct Values {
        bool canPreview = false;
        bool canGoLive = false;
        bool canMic = false;
        bool canCut = false;
        std::function<void(bool)> onMic;
        std::function<void(bool)> onPreview;
        std::function<void(bool)> onLive;
        std::function<void()> onCut;
    };

    explicit RemoteNodeActionBarCompact(QWidget* parent = nullptr);
    void setValues(const LocalCameraNode& node, Values values);

    CompactButton* micButton() const { return _mic; }
    CompactButton* previewButton() const { return _preview; }
    CompactButton* liveButton() const { return _live; }
    CompactButton* cutButton() const { return _cut; }

private:
    Values _values;
    bool _micEnabled = false;
    bool _previewEnabled = false;
    bool _liveEnabled = false;
    CompactButton* _mic;
    CompactButton* _preview;
    CompactButton* _live;
    CompactButton* _cut;
};

}  // namespace vlm::app
