#!/usr/bin/env bash
# Every benchmark figure in one run:  bench/run.sh [--quick] [--out DIR]
#
# Builds (RelWithDebInfo, as ./play.sh does) into $ZENTARA_BENCH_BUILD (default build-bench in
# the repository), then runs the simulation, rendering, start-up and memory benchmarks. The
# rendering ones use a private X server (xvfb-run) with Mesa's software GL at 1024x768.
# Prints one line per figure, "name value unit", and writes them all to DIR/bench.json
# (default DIR: <build>/bench-results) with the goals and whether each is met.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(cd "$here/.." && pwd)
build=${ZENTARA_BENCH_BUILD:-$repo/build-bench}
out=
quick=0
while [ $# -gt 0 ]; do
  case $1 in
    --quick) quick=1 ;;
    --out) out=$2; shift ;;
    *) echo "usage: bench/run.sh [--quick] [--out DIR]" >&2; exit 2 ;;
  esac
  shift
done
out=${out:-$build/bench-results}
mkdir -p "$out"
out=$(cd "$out" && pwd)

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
cmake --build "$build" -j"${ZENTARA_BENCH_JOBS:-2}" \
  --target zentara assets zentara_bench_sim zentara_bench_render zentara_bench_startup > "$out/build.log" 2>&1 ||
  { tail -n 40 "$out/build.log" >&2; exit 1; }

if [ $quick = 1 ]; then
  sim_args=(--frames 120 --repeat 1 --waves 44-45)
  render_args=(--frames 20 --rounds 1)
  sweep_args=(--sweep-frames 20)
  startup_args=(--runs 1)
else
  sim_args=(--frames 600 --repeat 3)
  render_args=(--frames 120 --rounds 2)
  sweep_args=(--sweep-frames 150)
  startup_args=(--runs 5)
fi

cd "$out"
rm -f sim.json render.json cpu_window.json sweep.json sweep_cpu.json startup.json steps.json
echo "# simulation (headless)"
"$build/zentara_bench_sim" "${sim_args[@]}" --json sim.json
echo "# rendering, start-up and memory (Xvfb, software GL, 1024x768)"
mkdir -p screens
xvfb-run -a -s "-screen 0 2100x800x24" env LIBGL_ALWAYS_SOFTWARE=1 bash -c '
  set -e
  "$0/zentara_bench_render" '"${render_args[*]}"' --screens screens --json render.json
  # A sound device that plays to nowhere: sounds are decoded and kept as on a machine with sound.
  export ALSOFT_DRIVERS=null
  "$0/zentara_bench_render" --sweep '"${sweep_args[*]}"' --json sweep.json
  ZENTARA_RENDERER=cpu "$0/zentara_bench_render" --sweep '"${sweep_args[*]}"' --json sweep_cpu.json
  "$0/zentara_bench_render" --startup-steps --json steps.json
' "$build"
# The CPU renderer showing the heavy scenes in a window of its own (no GL in that process).
xvfb-run -a -s "-screen 0 1024x768x24" \
  "$build/zentara_bench_render" --cpu-window "${render_args[@]}" --json cpu_window.json
# The game opens full screen by default, so its start-up gets a 1024x768 display of its own.
xvfb-run -a -s "-screen 0 1024x768x24" env LIBGL_ALWAYS_SOFTWARE=1 ALSOFT_DRIVERS=null \
  "$build/zentara_bench_startup" "$build/zentara" "${startup_args[@]}" --json startup.json

quick_flag=()
[ $quick = 1 ] && quick_flag=(--quick)
python3 "$here/collect.py" "${quick_flag[@]}" "$out/bench.json" sim.json render.json cpu_window.json startup.json sweep.json sweep_cpu.json steps.json
