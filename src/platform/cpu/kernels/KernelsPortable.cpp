// The plain build, without intrinsics: what other architectures run, built here so that it is
// tested on x86-64 too (see KernelBody.inc).
#define ZEN_LANES 4
#define ZEN_PORTABLE 1
#include "platform/cpu/kernels/KernelBody.inc"

namespace zen::kernels {
extern const RasterKernels kPortable = {"portable", drawCommand};
}  // namespace zen::kernels
