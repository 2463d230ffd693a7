/*
 * Writes a cue as ordered JSON and turns a stored 32-bit ARGB integer into a QColor.
 */
#include "models/dj/cue_point.h"

namespace vlm::app {

nlohmann::ordered_json CuePoint::toJson() const
{
    nlohmann::ordered_json json;
    json["id"] = id.toStdString();
    json["label"] = label.toStdString();
    json["position"] = position;
    json["color"] = color;
    return json;
}

QColor colorFromArgb(quint32 argb)
{
    // Each channel is one byte, taken by shift and mask and scaled to 0..1. For example,
    // 0x80FF0000 gives red 1.0, green 0, blue 0 and alpha 128/255, about 0.502.
    return QColor::fromRgbF(static_cast<float>((argb >> 16) & 0xff) / 255.0F,
                            static_cast<float>((argb >> 8) & 0xff) / 255.0F, static_cast<float>(argb & 0xff) / 255.0F,
                            static_cast<float>((argb >> 24) & 0xff) / 255.0F);
}

}  // namespace vlm::app
