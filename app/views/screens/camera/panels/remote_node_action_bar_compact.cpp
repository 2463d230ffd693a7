/*
 * Holds four equally stretched compact buttons in one row: microphone, preview, live and cut.
 * setValues copies the node's mic, preview and live states along with the callbacks. Each toggle
 * click passes the inverse of the stored state to its callback, so the owner receives the
 * requested new state. The button only changes once the owner calls setValues again.
 */
#include "views/screens/camera/panels/remote_node_action_bar_compact.h"

#include "models/camera/local_camera_node.h"
#include "views/screens/camera/panels/compact_button.h"
#include "views/screens/camera/panels/panel_texts.h"

#include <QHBoxLayout>

namespace vlm::app {

RemoteNodeActionBarCompact::RemoteNodeActionBarCompact(QWidget* parent)
    : QWidget(parent),
      _mic(new CompactButton(this)),
      _preview(new CompactButton(this)),
      _live(new CompactButton(this)),
      _cut(new CompactButton(this))
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (CompactButton* button : {_mic, _preview, _live, _cut})
        row->addWidget(button, 1);
    connect(_mic, &CompactButton::clicked, this, [this]() { if (_values.onMic) _values.onMic(!_micEnabled); });
    connect(_preview, &CompactButton::clicked, this, [this]() {
        if (_values.onPreview)
            _values.onPreview(!_previewEnabled);
    });
    connect(_live, &CompactButton::clicked, this, [this]() { if (_values.onLive) _values.onLive(!_liveEnabled); });
    connect(_cut, &CompactButton::clicked, this, [this]() { if (_values.onCut) _values.onCut(); });
}

void RemoteNodeActionBarCompact::setValues(const LocalCameraNode& node, Values values)
{
    _values = std::move(values);
    _micEnabled = node.micEnabled;
    // A live node is not previewing, as the selected output card and the "Preview" tag have
    // it: the two rows never offer "Stop preview" and "Start preview" for one node at once.
    _previewEnabled = node.previewEnabled && !node.liveEnabled;
    _liveEnabled = node.liveEnabled;
    // The mic button is enabled only when the owner allows it and supplies a callback. Preview
    // follows the same gate and is also disabled while the node is live.
    _mic->setValues(PanelTexts::micButton(_micEnabled), _micEnabled ? GlyphIcon::Kind::micOff : GlyphIcon::Kind::mic,
                    _micEnabled, _values.canMic && bool(_values.onMic), false);
    _preview->setValues(PanelTexts::previewButton(_previewEnabled),
                        _previewEnabled ? GlyphIcon::Kind::eyeOff : GlyphIcon::Kind::eye, _previewEnabled,
                        _values.canPreview && !node.liveEnabled && bool(_values.onPreview), false);
    _live->setValues(PanelTexts::liveButton(_liveEnabled),
                     _liveEnabled ? GlyphIcon::Kind::stop : GlyphIcon::Kind::broadcast, _liveEnabled,
                     bool(_values.onLive), true);
    // Live is enabled whenever a callback exists, but it is shown only when the node can go live.
    _live->setVisible(_values.canGoLive);
    // Cut has no state: its label and icon are fixed, it is always enabled, and canCut controls
    // only its visibility.
    _cut->setValues(PanelTexts::cut(), GlyphIcon::Kind::compareArrows, false, true, false);
    _cut->setVisible(_values.canCut);
}

}  // namespace vlm::app
