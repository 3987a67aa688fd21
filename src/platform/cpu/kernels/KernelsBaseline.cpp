// The kernels every machine can run: SSE2 code on x86-64 (its baseline), plain code elsewhere
// (see KernelBody.inc).
#define ZEN_LANES 4
#include "platform/cpu/kernels/KernelBody.inc"

namespace zen::kernels {
#if defined(__x86_64__)
extern const RasterKernels kBaseline = {"sse2", drawCommand};
#else
extern const RasterKernels kBaseline = {"portable", drawCommand};
#endif
}  // namespace zen::kernels
