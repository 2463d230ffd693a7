#include "program_output_stand_in.h"

#include "views/widgets/named_widgets.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace vlm::app {

namespace {

constexpr std::array<QRgb, 7> kBars{0xFFC0C0C0, 0xFFC0C000, 0xFF00C0C0, 0xFF00C000,
                                   0xFFC000C0, 0xFFC00000, 0xFF0000C0};

}  // namespace

ProgramOutputStandIn::ProgramOutputStandIn(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("programOutputStandIn"));
    setMinimumSize(160, 90);
    NamedWidgets::put(NamedWidgets::kProgramOutputBoundary, this);
}

void ProgramOutputStandIn::paintPattern(QPainter& painter, QSize size)
{
    const int bars = static_cast<int>(kBars.size());
    for (int bar = 0; bar < bars; ++bar) {
        const int left = size.width() * bar / bars;
        const int right = size.width() * (bar + 1) / bars;
        painter.fillRect(QRect(left, 0, right - left, size.height()), QColor::fromRgba(kBars[static_cast<std::size_t>(bar)]));
    }
    // A still picture: nothing live feeds it, so it repaints only when the screen does.
    const int block = std::max(8, size.height() / 6);
    painter.fillRect(QRect((size.width() - block) / 2, (size.height() - block) / 2, block, block), Qt::white);
}

void ProgramOutputStandIn::paintEvent(QPaintEvent*)
{
    // Plain fills: they scale for free when the frame tap renders this at output size.
    QPainter painter(this);
    paintPattern(painter, size());
}

}  // namespace vlm::app
