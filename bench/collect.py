#!/usr/bin/env python3
"""Merges the figures of the benchmark programs into one JSON file and checks the goals.

collect.py [--quick] OUT.json PART.json...   (prints one "goal_<name> 0|1 met" line per goal; a quick
run measures too little to judge them)
"""
import datetime
import json
import os
import platform
import subprocess
import sys

# name: (figure, comparison, target, unit)
GOALS = {
    "heavy_scene_fps": ("render_slowest_scene_game_fps", ">=", 60, "fps"),
    "heavy_scene_fps_cpu_renderer_window": ("render_slowest_scene_cpu_window_fps", ">=", 120, "fps"),
    "busy_cores_at_60hz_cpu_renderer": ("render_busiest_scene_cpu_cores_at_60hz", "<", 1, "cores"),
    "speedup_over_sdl_renderer": ("render_smallest_speedup", ">=", 3, "x"),
    "slowest_wave_simulation": ("sim_slowest_wave_median", "<", 250, "us/frame"),
    "startup_to_title": ("startup_to_title_median_gl", "<", 350, "ms"),
    "startup_to_title_cpu_renderer": ("startup_to_title_median_cpu", "<", 150, "ms"),
    "peak_rss": ("peak_rss", "<", 120, "MB"),
    "peak_rss_cpu_renderer": ("peak_rss_cpu", "<", 50, "MB"),
    # The CPU renderer's drawing (into memory) against the GL renderer and SDL_Renderer on the
    # same streams, and its pictures against GL's.
    "cpu_renderer_over_gl": ("render_smallest_cpu_vs_game", ">=", 3, "x"),
    "cpu_renderer_over_sdl_renderer": ("render_smallest_cpu_vs_sdl", ">=", 3, "x"),
    "cpu_renderer_picture": ("render_largest_cpu_vs_game_diff", "<", 2, "/255"),
}


def main():
    args = sys.argv[1:]
    quick = args[:1] == ["--quick"]
    if quick:
        args = args[1:]
    out, parts = args[0], args[1:]
    figures = {}
    for p in parts:
        if os.path.exists(p):
            with open(p) as f:
                figures.update(json.load(f)["figures"])
    for peak, parts in (("peak_rss", ("sweep_peak_rss", "startup_title_peak_rss_gl")),
                        ("peak_rss_cpu", ("sweep_peak_rss_cpu", "startup_title_peak_rss_cpu"))):
        rss = [figures[k]["value"] for k in parts if k in figures]
        if rss:
            figures[peak] = {"value": max(rss), "unit": "MB"}
    goals = {}
    for name, (figure, cmp, target, unit) in GOALS.items():
        value = figures.get(figure, {}).get("value")
        met = value is not None and (value >= target if cmp == ">=" else value < target)
        if quick:
            met = None
        else:
            print(f"goal_{name} {int(met)} met")
        goals[name] = {"figure": figure, "value": value, "target": f"{cmp} {target} {unit}", "met": met}
    if quick:
        print("# quick run: too short to judge the goals")

    def run(cmd):
        try:
            return subprocess.run(cmd, capture_output=True, text=True, check=False).stdout.strip()
        except OSError:
            return ""
    cpu = ""
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next((l.split(":", 1)[1].strip() for l in f if l.startswith("model name")), "")
    except OSError:
        pass
    here = os.path.dirname(os.path.abspath(__file__))
    doc = {
        "date": datetime.datetime.now().isoformat(timespec="seconds"),
        "commit": run(["git", "-C", here, "rev-parse", "--short", "HEAD"]),
        "machine": {"cpu": cpu, "cores": os.cpu_count(), "load": os.getloadavg()[0], "system": platform.platform()},
        "quick": quick,
        "goals": goals,
        "figures": figures,
    }
    with open(out, "w") as f:
        json.dump(doc, f, indent=2)
        f.write("\n")
    print(f"# figures written to {out}")


if __name__ == "__main__":
    main()
