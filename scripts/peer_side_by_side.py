#!/usr/bin/env python3
"""The 200-box picture side by side with the peer app (../shared/peers/cubes200), in one X
server, back to back in pairs; prints ours / peer as the median of the per-pair ratios.

    scripts/peer_side_by_side.py BUILD [--pairs 5] [--peer PATH]

Run by hand, never in CI: it needs the peer's engine and a virtual X server
(apt-get install -y godot3 xvfb). Figures per pair:
  frame   wall time per frame: the peer's from its "first frame" to its "300 frames" line, ours
          the mean of the render benchmark's 300 timed frames
  cpu     process CPU time per frame over the same frames (every thread: the rasteriser's too);
          the peer's read from /proc when each of its two lines arrives
  first   the first frame, from the program's start
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import time

TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def run_peer(peer, env):
    p = subprocess.Popen(["godot3", "--path", peer, "--resolution", "1280x720"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, bufsize=1)
    first = last = None
    for line in p.stdout:
        m = re.match(r"(first frame|300 frames) at (\d+) ms", line.strip())
        if not m:
            continue
        at = (int(m.group(2)), cpu_seconds(p.pid))
        if m.group(1) == "first frame":
            first = at
        else:
            last = at
    p.wait()
    if not first or not last:
        sys.exit("the peer printed no frame times")
    frames = 299
    return {"frame": (last[0] - first[0]) / frames, "cpu": (last[1] - first[1]) * 1000 / frames, "first": first[0]}


def run_ours(build, env):
    out = subprocess.run([os.path.join(build, "bench", "bench_render_bench"), "--benchmark_filter=Cubes200",
                          "--benchmark_format=json"], env=env, check=True, capture_output=True, text=True).stdout
    b = json.loads(out)["benchmarks"][0]
    return {"frame": b["mean_ms"], "cpu": b["cpu_ms"], "first": b["first_frame_from_start_ms"]}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build")
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--peer", default=os.path.normpath(os.path.join(here, "..", "..", "shared", "peers", "cubes200")))
    parser.add_argument("--display", default=":93")
    a = parser.parse_args()

    xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", "1280x720x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1)
        env = dict(os.environ, DISPLAY=a.display, SDL_VIDEODRIVER="x11", ALSOFT_DRIVERS="null")
        pairs = []
        for i in range(a.pairs):
            runs = [("peer", lambda: run_peer(a.peer, env)), ("ours", lambda: run_ours(a.build, env))]
            if i % 2:
                runs.reverse()  # neither side always goes first
            got = {name: f() for name, f in runs}
            pairs.append(got)
            print(f"pair {i + 1}: ours " + ", ".join(f"{k} {v:.2f}" for k, v in got["ours"].items()) +
                  " | peer " + ", ".join(f"{k} {v:.2f}" for k, v in got["peer"].items()), file=sys.stderr)
    finally:
        xvfb.terminate()
        xvfb.wait()

    print(f"{'figure':8} {'ours':>10} {'peer':>10} {'ours/peer':>10}   (medians of {a.pairs} pairs; ms)")
    for figure in ("frame", "cpu", "first"):
        ours = [p["ours"][figure] for p in pairs]
        peer = [p["peer"][figure] for p in pairs]
        ratio = statistics.median(o / q for o, q in zip(ours, peer))
        print(f"{figure:8} {statistics.median(ours):10.2f} {statistics.median(peer):10.2f} {ratio:10.3f}")


if __name__ == "__main__":
    main()
