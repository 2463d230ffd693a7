#include "program_output_stand_in.h"

#include "views/widgets/named_widgets.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace vlm::app {

namespace {

constexpr int kMotionPeriodMs = 41;
constexpr std::array<QRgb, 7> kBars{0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                   0xFFC000C0, 0xFFC00000, 0xFF0000C0};

}  // namespace

ProgramOutputStandIn::ProgramOutputStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("programOutputStandIn"));
    setMinimumSize(160, 90);
    NamedWidgets::put(NamedWidgets::kProgramOutputBoundary, this);
    _motion.setInterval(kMotionPeriodMs);
    connect(&_motion, &QTimer::timeout, this, [this]() {
        ++_phase;
        update();
    });
    _motion.start();
}

void ProgramOutputStandIn::paintPattern(QPainter& painter, QSize size, int phase)
{
    const int bars = static_cast<int>(kBars.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int left = size.width() * bar / bars;
        const int right = size.width() * (bar + 1) / bars;
        painter.fillRect(QRect(left, 0, right - left, size.height()), QColor::fromRgba(kBars[static_cast<std::size_t>(bar)]));
    }
    // A white block crossing the bars shows that the picture moves.
    const int block = std::max(8, size.height() / 6);
    const int travel = std::max(1, size.width() - block);
    const int position = (phase * 8) % (2 * travel);
    const int x = position < travel ? position : 2 * travel - position;
    painter.fillRect(QRect(x, (size.height() - block) / 2, block, block), Qt::white);
}

void ProgramOutputStandIn::paintEvent(QPaintEvent*)
{
    // Plain fills: they scale for free when the frame tap renders this at output size.
    QPainter painter(this);
    paintPattern(painter, size(), _phase);
}

}  // namespace vlm::app
