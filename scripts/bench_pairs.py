#!/usr/bin/env python3
"""Runs one benchmark program of two builds back to back, in pairs, and prints each figure of
each benchmark as the median of the per-pair ratios (new / old) next to both medians.

    scripts/bench_pairs.py OLD_BUILD NEW_BUILD [--bench render_bench] [--pairs 5] [--filter RE]

Pairs keep a loaded machine fair: both runs of a pair see about the same load. Nothing here
passes or fails; it only prints.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys


def run(build, bench, bench_filter):
    program = os.path.join(build, "bench", "bench_" + bench)
    args = [program, "--benchmark_format=json"]
    if bench_filter:
        args.append("--benchmark_filter=" + bench_filter)
    out = subprocess.run(args, check=True, capture_output=True, text=True).stdout
    figures = {}
    for b in json.loads(out)["benchmarks"]:
        counters = {k: v for k, v in b.items() if isinstance(v, (int, float)) and k not in (
            "family_index", "per_family_instance_index", "repetitions", "repetition_index", "threads",
            "iterations", "real_time", "cpu_time")}
        figures[b["name"].split("/iterations")[0]] = counters
    return figures


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("old_build")
    parser.add_argument("new_build")
    parser.add_argument("--bench", default="render_bench", help="render_bench, headless_bench, ...")
    parser.add_argument("--pairs", type=int, default=5)
    parser.add_argument("--filter", default="")
    a = parser.parse_args()

    old_runs, new_runs = [], []
    for i in range(a.pairs):
        # Alternate which build goes first, so neither always runs on a warmer machine.
        if i % 2 == 0:
            old_runs.append(run(a.old_build, a.bench, a.filter))
            new_runs.append(run(a.new_build, a.bench, a.filter))
        else:
            new_runs.append(run(a.new_build, a.bench, a.filter))
            old_runs.append(run(a.old_build, a.bench, a.filter))
        print(f"pair {i + 1}/{a.pairs} done", file=sys.stderr)

    print(f"{'benchmark':34} {'figure':26} {'old':>10} {'new':>10} {'new/old':>8}")
    for name in old_runs[0]:
        if name not in new_runs[0]:
            continue
        for figure in old_runs[0][name]:
            olds = [r[name][figure] for r in old_runs]
            news = [r[name][figure] for r in new_runs]
            ratios = [n / o for n, o in zip(news, olds) if o]
            ratio = f"{statistics.median(ratios):8.3f}" if ratios else "       -"
            print(f"{name:34} {figure:26} {statistics.median(olds):10.3f} {statistics.median(news):10.3f} {ratio}")


if __name__ == "__main__":
    main()
