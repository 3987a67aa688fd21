// The kernels every machine of the architecture can run: SSE2 on x86-64 (its baseline), the
// plain build elsewhere (see KernelBody.inc).
#define ZEN_LANES 4
#if !defined(__x86_64__)
#define ZEN_PORTABLE 1
#endif
#include "platform/cpu/kernels/KernelBody.inc"

namespace zen::kernels {
#if defined(__x86_64__)
extern const RasterKernels kBaseline = {"sse2", drawCommand};
#else
extern const RasterKernels kBaseline = {"portable", drawCommand};
#endif
}  // namespace zen::kernels
