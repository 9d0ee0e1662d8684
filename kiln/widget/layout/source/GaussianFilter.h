#pragma once
// Gaussian blur kernels and the integer convolution that turns text coverage into a soft shadow.
#include "component/PixelSurface.h"
#include "kiln/widget/layout/source/PixelBlend.h"

#include <cstdint>
#include <memory>

namespace kiln {

struct Kernel {
    IntMatrix Elements;  // (2r + 1) x (2r + 1)
    std::int32_t Divisor;
};

// The radius 1 and 2 kernels are shared for the whole process; the handle frees only the others.
using KernelHandle = std::shared_ptr<const Kernel>;

class FilterFactory {
public:
    virtual ~FilterFactory() = default;
    virtual KernelHandle CreateKernel(int r) const = 0;
};

class GaussianFilterFactory : public FilterFactory {
public:
    explicit GaussianFilterFactory(float sigma = 1.0f) : m_sigma(sigma) {}
    KernelHandle CreateKernel(int r) const override;

private:
    float m_sigma;
};

// O[i + rowOffset][j + columnOffset] = (sum of M[i + k][j + l] * K[k][l] + D / 2) / D for every
// position where the kernel lies wholly inside M; other elements of O are left as they are.
void Convolve(const IntMatrix& m, const Kernel& kernel, IntMatrix& o, int rowOffset, int columnOffset);

// Turns white-on-black text in a 32-bit surface into a shadow: every pixel gets the shadow colour
// and an alpha of the blurred coverage scaled by shadeAlpha; the outer `radius` pixels stay clear.
void MakeShadowPixels(const PixelSurface& surface, int radius, float sigma, std::uint8_t shadeAlpha, std::uint8_t red,
                      std::uint8_t green, std::uint8_t blue);

}  // namespace kiln
