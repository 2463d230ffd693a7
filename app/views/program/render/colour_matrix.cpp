/*
 * Recolours a picture in place with a per-filter 3x4 colour matrix. The matrix is turned once into
 * fixed point with 12 fractional bits. Each scan line then runs through an integer loop that
 * copies alpha unchanged and clamps every colour channel to 0..255. Pictures in any other format
 * are first converted to premultiplied ARGB32.
 */
#include "views/program/render/colour_matrix.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace vlm::app {

namespace {

// Rows of red, green and blue: the weights of R, G, B and an offset on the 0..255 scale.
using Matrix = std::array<std::array<double, 4>, 3>;

Matrix matrixOf(ProgramFilter filter)
{
    switch (filter) {
    case ProgramFilter::mono:
        return {{{0.2126, 0.7152, 0.0722, 0}, {0.2126, 0.7152, 0.0722, 0}, {0.2126, 0.7152, 0.0722, 0}}};
    case ProgramFilter::sepia:
        return {{{0.393, 0.769, 0.189, 0}, {0.349, 0.686, 0.168, 0}, {0.272, 0.534, 0.131, 0}}};
    case ProgramFilter::vivid:
        return {{{1.3, -0.2, -0.1, 0}, {-0.1, 1.3, -0.2, 0}, {-0.1, -0.2, 1.3, 0}}};
    case ProgramFilter::warm:
        return {{{1.1, 0, 0, 12}, {0, 1.03, 0, 4}, {0, 0, 0.9, -8}}};
    case ProgramFilter::cool:
        return {{{0.9, 0, 0, -8}, {0, 1, 0, 2}, {0, 0, 1.12, 12}}};
    case ProgramFilter::noir:
        return {{{0.42, 0.8, 0.14, -28}, {0.42, 0.8, 0.14, -28}, {0.42, 0.8, 0.14, -28}}};
    case ProgramFilter::vintage:
        return {{{0.62, 0.32, 0.08, 14}, {0.2, 0.68, 0.08, 6}, {0.16, 0.3, 0.46, 4}}};
    case ProgramFilter::none:
        break;
    }
    // `none`, and any value the switch does not name, gets the identity matrix, so colours pass
    // through unchanged.
    return {{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}};
}

// Fixed point with 12 fractional bits keeps every result within one step of the exact one.
constexpr int kMatrixShift = 12;
// 4096 stands for a weight of 1.0, so a weight of 0.5 becomes 2048.
constexpr double kMatrixOne = 1 << kMatrixShift;

using FixedMatrix = std::array<std::array<std::int32_t, 4>, 3>;

// Straight-line integer code the compiler turns into vector instructions; the AVX2 copy is
// chosen at load time where the processor has it.
__attribute__((target_clones("avx2", "default"), optimize("O3"))) void filterLine(std::uint32_t* line, int width,
                                                                                 const FixedMatrix& m)
{
    for (int x = 0; x < width; ++x) {
        const std::uint32_t pixel = line[x];
        const std::int32_t red = std::int32_t((pixel >> 16) & 0xFF);
        const std::int32_t green = std::int32_t((pixel >> 8) & 0xFF);
        const std::int32_t blue = std::int32_t(pixel & 0xFF);
        // Worked example with the identity red row {4096, 0, 0, 2048} and red 200: (819200 + 2048)
        // >> 12 = 200, since the half step added to the offset makes the shift round to nearest.
        const std::int32_t outRed = (m[0][0] * red + m[0][1] * green + m[0][2] * blue + m[0][3]) >> kMatrixShift;
        const std::int32_t outGreen = (m[1][0] * red + m[1][1] * green + m[1][2] * blue + m[1][3]) >> kMatrixShift;
        const std::int32_t outBlue = (m[2][0] * red + m[2][1] * green + m[2][2] * blue + m[2][3]) >> kMatrixShift;
        // Weights above one and negative offsets push results outside 0..255, so each channel is
        // clamped before being packed back, and the top byte is copied straight from the input.
        line[x] = (pixel & 0xFF000000u) | (std::uint32_t(std::min(255, std::max(0, outRed))) << 16) |
                  (std::uint32_t(std::min(255, std::max(0, outGreen))) << 8) |
                  std::uint32_t(std::min(255, std::max(0, outBlue)));
    }
}

}  // namespace

void applyColourMatrix(QImage& picture, ProgramFilter filter)
{
    // A null picture or the none filter returns at once, before any format conversion.
    if (filter == ProgramFilter::none || picture.isNull())
        return;
    // The loop reads each pixel as a 32-bit word with blue in the low byte and alpha in the top
    // byte, which holds only for these three formats.
    if (picture.format() != QImage::Format_ARGB32_Premultiplied && picture.format() != QImage::Format_ARGB32 &&
        picture.format() != QImage::Format_RGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const Matrix matrix = matrixOf(filter);
    FixedMatrix fixed{};
    // Only the three weights per row are scaled here; the offset column gets its own treatment
    // below.
    for (std::size_t row = 0; row < 3; ++row) {
        for (std::size_t column = 0; column < 3; ++column)
            fixed[row][column] = std::int32_t(std::lround(matrix[row][column] * kMatrixOne));
        // The offset carries the rounding half step.
        fixed[row][3] = std::int32_t(std::lround(matrix[row][3] * kMatrixOne)) + (1 << (kMatrixShift - 1));
    }
    // Rows are reached through the non-const scanLine, which gives this QImage its own copy before
    // any pixel is written.
    for (int y = 0; y < picture.height(); ++y)
        filterLine(reinterpret_cast<std::uint32_t*>(picture.scanLine(y)), picture.width(), fixed);
}

}  // namespace vlm::app
