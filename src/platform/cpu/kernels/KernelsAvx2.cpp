// The kernels built for one instruction set (see KernelBody.inc and the flags in CMakeLists.txt).
#define ZEN_LANES 8
#include "platform/cpu/kernels/KernelBody.inc"

namespace zen::kernels {
extern const RasterKernels kAvx2 = {"avx2", drawCommand};
}  // namespace zen::kernels
