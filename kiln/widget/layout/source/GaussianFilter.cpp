/*
 * Builds integer Gaussian kernels and uses them to blur a luminance map into a shadow's alpha.
 * Radius 1 and 2 return fixed tables that are built once and shared through the handle. Larger
 * radii compute a table from sigma, scaled so the corner weight rounds to 1, and use its sum as
 * the divisor. Convolve slides a kernel over the positions where it fits inside a matrix, using
 * 64-bit sums and rounded division. MakeShadowPixels feeds it the surface's luma, then writes the
 * result, scaled by the shade alpha, into the alpha bytes and fills the colour bytes with the
 * shadow colour.
 */
#include "kiln/widget/layout/source/GaussianFilter.h"

#include "kiln/KilnAssert.h"

#include <cmath>
#include <limits>

namespace kiln {
namespace {

// The table is read by rows: element (i, j) is values[i * size + j].
KernelHandle FromTable(int size, const std::int32_t* values, std::int32_t divisor) {
    IntMatrix elements(size, size);
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) elements.At(i, j) = values[i * size + j];
    }
    return std::make_shared<const Kernel>(Kernel{elements, divisor});
}

const KernelHandle& SharedKernel3() {
    // The divisor 16 is the sum of this table: 1+2+1+2+4+2+1+2+1.
    static const std::int32_t values[] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    // A function-local static is built on the first call and returned by reference to every caller
    // after that.
    static const KernelHandle kernel = FromTable(3, values, 16);
    return kernel;
}

const KernelHandle& SharedKernel5() {
    static const std::int32_t values[] = {1,  4, 7, 4,  1,  4,  16, 26, 16, 4, 7, 26, 41,
                                          26, 7, 4, 16, 26, 16, 4,  1,  4,  7, 4, 1};
    // The divisor 273 is the sum of the rows: 17 + 66 + 107 + 66 + 17.
    static const KernelHandle kernel = FromTable(5, values, 273);
    return kernel;
}

bool FitsInt32(double value) { return value <= static_cast<double>(std::numeric_limits<std::int32_t>::max()); }

KernelHandle ComputedKernel(int r, float sigma) {
    const float s = sigma * sigma;
    const double d = 2.0 * s;
    // The scale is the rounded reciprocal of the corner weight exp(-2r²/d), so the corner element
    // rounds to 1 and the centre to the scale. For r = 3 and sigma 1, d = 2 and the scale is
    // round(e^9) = 8103.
    const double scale = std::floor(1.0 / std::exp(-2.0 * r * r / d) + 0.5);
    // Beyond this the integer kernel would overflow; no layout asks for such a radius.
    KILN_ASSERT(FitsInt32(scale * (2 * r + 1) * (2 * r + 1)));
    IntMatrix elements(2 * r + 1, 2 * r + 1);
    std::int32_t sum = 0;
    for (int i = -r; i <= r; ++i) {
        for (int j = -r; j <= r; ++j) {
            // Each weight is rounded to the nearest integer. Their sum becomes the divisor, so a
            // flat input passes through unchanged.
            const auto value = static_cast<std::int32_t>(std::floor(std::exp(-(i * i + j * j) / d) * scale + 0.5));
            elements.At(i + r, j + r) = value;
            sum += value;
        }
    }
    return std::make_shared<const Kernel>(Kernel{elements, sum});
}

}  // namespace

KernelHandle GaussianFilterFactory::CreateKernel(int r) const {
    // Radius 1 and 2 ignore sigma, and only larger radii use it.
    KILN_ASSERT(r > 0);
    if (r == 1) return SharedKernel3();
    if (r == 2) return SharedKernel5();
    return ComputedKernel(r, m_sigma);
}

void Convolve(const IntMatrix& m, const Kernel& kernel, IntMatrix& o, int rowOffset, int columnOffset) {
    const IntMatrix& k = kernel.Elements;
    const std::int64_t d = kernel.Divisor;
    // The output must have room for the valid region once it is shifted by the offsets.
    KILN_ASSERT(o.Rows() >= m.Rows() - k.Rows() + 1 + rowOffset &&
                o.Columns() >= m.Columns() - k.Columns() + 1 + columnOffset);
    // Only positions where the kernel lies wholly inside m are computed. An m smaller than the
    // kernel writes nothing.
    for (int i = 0; i + k.Rows() <= m.Rows(); ++i) {
        for (int j = 0; j + k.Columns() <= m.Columns(); ++j) {
            std::int64_t sum = 0;
            for (int a = 0; a < k.Rows(); ++a) {
                for (int b = 0; b < k.Columns(); ++b) sum += static_cast<std::int64_t>(m.At(i + a, j + b)) * k.At(a, b);
            }
            // Adding half the divisor rounds a non-negative sum to the nearest value: 100 with
            // divisor 16 gives (100 + 8) / 16 = 6.
            o.At(i + rowOffset, j + columnOffset) = static_cast<std::int32_t>((sum + d / 2) / d);
        }
    }
}

void MakeShadowPixels(const PixelSurface& surface, int radius, float sigma, std::uint8_t shadeAlpha, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue) {
    const IntMatrix m = LuminanceMap(surface);
    const KernelHandle kernel = GaussianFilterFactory(sigma).CreateKernel(radius);
    // With offsets equal to the radius, the (H−2r)×(W−2r) valid region lands exactly on the
    // non-border pixels.
    IntMatrix o(surface.Height, surface.Width);
    Convolve(m, *kernel, o, radius, radius);
    for (int y = 0; y < surface.Height; ++y) {
        for (int x = 0; x < surface.Width; ++x) {
            std::uint8_t* p = surface.Pixel(x, y);
            p[0] = blue;
            p[1] = green;
            p[2] = red;
            // The border pixels are exactly those Convolve never wrote, so they take alpha 0
            // instead of o.
            const bool border = x < radius || x >= surface.Width - radius || y < radius || y >= surface.Height - radius;
            // Full coverage scales to the shade alpha: luma 255 with shade alpha 120 gives 255 ×
            // 120 / 255 = 120.
            p[3] = border ? 0 : static_cast<std::uint8_t>(o.At(y, x) * shadeAlpha / 255);
        }
    }
}

}  // namespace kiln
