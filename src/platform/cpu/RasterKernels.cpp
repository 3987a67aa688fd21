/*
 * Lists the kernel builds this processor can run, fastest first, and picks one. The pick is the
 * build named by ZENTARA_CPU_KERNELS when a runnable build has that name; otherwise it is the
 * first build in the list.
 */
#include "platform/cpu/RasterKernels.h"

#include <cstdlib>

namespace zen {
namespace kernels {
extern const RasterKernels kBaseline;
#if ZENTARA_X86_KERNELS
extern const RasterKernels kSse41;
extern const RasterKernels kAvx2;
extern const RasterKernels kPortable;
#endif
}  // namespace kernels

std::vector<const RasterKernels*> runnableRasterKernels() {
  std::vector<const RasterKernels*> out;
#if ZENTARA_X86_KERNELS
  // Fills in the processor feature data that __builtin_cpu_supports reads.
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("bmi2"))
    out.push_back(&kernels::kAvx2);
  if (__builtin_cpu_supports("sse4.1")) out.push_back(&kernels::kSse41);
#endif
  // The baseline build is added whatever the processor supports, so the list is never empty and
  // front() below always has an element.
  out.push_back(&kernels::kBaseline);
#if ZENTARA_X86_KERNELS
  out.push_back(&kernels::kPortable);  // slower than SSE2, for its tests
#endif
  return out;
}

const RasterKernels* rasterKernelsNamed(std::string_view name) {
  for (const RasterKernels* k : runnableRasterKernels())
    if (name == k->name) return k;
  return nullptr;
}

const RasterKernels& bestRasterKernels() {
  if (const char* forced = std::getenv("ZENTARA_CPU_KERNELS"))
    if (const RasterKernels* k = rasterKernelsNamed(forced)) return *k;
  return *runnableRasterKernels().front();
}

}  // namespace zen
