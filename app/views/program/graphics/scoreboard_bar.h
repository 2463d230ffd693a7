#pragma once

#include "models/camera/program_fx.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

class QPainter;

namespace vlm::app {

// The scoreboard in its style from the FX state's scoreboard fields, at natural size. Team
// logos come from the decoded pictures; one that is missing draws nothing in its place.
class ScoreboardBar {
public:
    ScoreboardBar(const ProgramFx& fx, const QHash<QString, QImage>& pictures, double maxWidth);

    QSizeF size() const;
    void paint(QPainter& painter, QPointF topLeft) const;

    // The name in capitals, cut with an ellipsis past `maxWidth`.
    static QString name(const QString& name, const QFont& font, double maxWidth = 130);
    // The first whole character (grapheme cluster) of the trimmed name in capitals; "?" when blank.
    static QString initial(const QString& name);
    // The decoded logo of `path`, null when the path is blank or nothing could be read.
    QImage overlayLogo(const std::string& path) const;
    // Draws `picture` covering a square of `size` (cropped, centred) with rounded corners.
    static void paintLogo(QPainter& painter, const QImage& picture, QPointF topLeft, double size, double radius = 4);

private:
    QSizeF _layout(QPainter* painter, QPointF topLeft) const;
    QSizeF _pill(QPainter* painter, QPointF topLeft) const;
    QSizeF _boxScore(QPainter* painter, QPointF topLeft) const;
    QSizeF _broadcast(QPainter* painter, QPointF topLeft) const;
    QSizeF _esports(QPainter* painter, QPointF topLeft) const;
    QSizeF _minimal(QPainter* painter, QPointF topLeft) const;

    const ProgramFx& _fx;
    const QHash<QString, QImage>& _pictures;
    double _maxWidth;
};

}  // namespace vlm::app
