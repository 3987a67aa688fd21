// The kernels built for one instruction set (see KernelBody.inc and the flags in CMakeLists.txt).
#define ZEN_LANES 4
#include "platform/cpu/kernels/KernelBody.inc"

namespace zen::kernels {
extern const RasterKernels kSse41 = {"sse41", drawCommand};
}  // namespace zen::kernels
