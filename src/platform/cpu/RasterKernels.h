#pragma once
// The builds of the pixel kernels this machine can run, best first, and the one in use.
#include <string_view>
#include <vector>

#include "platform/cpu/RasterCommand.h"

namespace zen {

// Every build this processor can run, fastest first (on x86-64 the plain build comes last,
// after SSE2, for its tests).
std::vector<const RasterKernels*> runnableRasterKernels();

// The fastest runnable build, or the one named by ZENTARA_CPU_KERNELS (avx2, sse41, sse2 or
// portable) when it names one this processor can run.
const RasterKernels& bestRasterKernels();

// The runnable build with this name, or nullptr.
const RasterKernels* rasterKernelsNamed(std::string_view name);

}  // namespace zen
