#!/usr/bin/env python3
"""Start-up cost of the app against an empty window, side by side in one run.

Both programs open a 1280x800 window on the same Xvfb (software GL); each is
started several times, alternately, and timed from exec to its first
presented frame: for the app, the first frame of the menu scene (it prints
that moment on the monotonic clock), for the baseline, its one cleared
frame. The resident memory is read at that moment too, split into anonymous
memory (heap, the GL driver's buffers and compiled shaders) and file pages
(program and library code).
Each start waits a moment after the previous program has ended: a start right
after another window closed runs slower (the X server and the kernel are
still busy with it), and strictly alternating runs would charge that to
whichever program comes second (measured here: the empty window ran 11 ms
faster right after the app than right after itself).
Usage: bench/render/measure_startup.py [--build DIR] [--runs 7] [--gap 0.3]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from measure_idle import free_display, rss_mb


def rss_split_mb(pid):
    """Resident memory as (anonymous, file-backed) MB: heap and driver
    buffers against the code and data pages of the program and libraries."""
    anon = rss = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Rss:"):
                rss = int(line.split()[1])
            elif line.startswith("Anonymous:"):
                anon = int(line.split()[1])
    return anon / 1024.0, (rss - anon) / 1024.0


def first_frame(cmd, env, marker, timeout=20.0):
    """Seconds from exec to the marker line's monotonic time, and RSS then
    (total, anonymous, file-backed)."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        for line in proc.stdout:
            if marker in line:
                at = float(line.split(" presented at ")[1].split()[0])
                return at - start, (rss_mb(proc.pid),) + rss_split_mb(proc.pid)
            if time.monotonic() - start > timeout:
                break
        raise RuntimeError(f"{cmd[0]} never presented its first frame")
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap.add_argument("--build", default=os.path.join(root, "build", "dev"))
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--lp-threads", default="1", help="LP_NUM_THREADS for llvmpipe")
    ap.add_argument("--gap", type=float, default=0.3, help="seconds between one program's end and the next start")
    args = ap.parse_args()
    app = os.path.join(args.build, "src", "app", "kavrin")
    empty = os.path.join(args.build, "bench", "render", "empty_window")
    for p in (app, empty):
        if not os.path.exists(p):
            sys.exit(f"build it first: {p}")
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, DISPLAY=f":{display}", LP_NUM_THREADS=args.lp_threads)
    env.pop("SDL_VIDEODRIVER", None)
    data = tempfile.mkdtemp(prefix="kavrin_startup_")
    times = {"app": [], "empty": []}
    rss = {"app": [], "empty": []}
    try:
        time.sleep(1.0)
        # One unmeasured start of each warms the file cache.
        first_frame([empty, "1280x800"], env, "presented at")
        first_frame([app, "--size", "1280x800", "--mute", "--data", data], env, "scene Menu presented")
        for _ in range(args.runs):
            for name, cmd, marker in (("empty", [empty, "1280x800"], "presented at"),
                                      ("app", [app, "--size", "1280x800", "--mute", "--data", data],
                                       "scene Menu presented")):
                time.sleep(args.gap)
                t, r = first_frame(cmd, env, marker)
                times[name].append(t * 1000)
                rss[name].append(r)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(data, ignore_errors=True)
    med = {k: statistics.median(v) for k, v in times.items()}
    mrss = {k: statistics.median(r[0] for r in v) for k, v in rss.items()}
    manon = {k: statistics.median(r[1] for r in v) for k, v in rss.items()}
    mfile = {k: statistics.median(r[2] for r in v) for k, v in rss.items()}
    print(f"exec to first presented frame, 1280x800 under Xvfb, software GL, LP_NUM_THREADS={args.lp_threads}, "
          f"{args.runs} runs each, alternating, {args.gap:.1f} s apart")
    for k in ("empty", "app"):
        print(f"  {k:5s} median {med[k]:6.1f} ms (runs {', '.join(f'{t:.0f}' for t in times[k])}), "
              f"RSS {mrss[k]:.1f} MB (anonymous {manon[k]:.1f}, files {mfile[k]:.1f})")
    print(f"startup extra: {med['app'] - med['empty']:.0f} ms")
    print(f"startup ratio: {med['app'] / med['empty']:.2f}")
    print(f"menu rss extra: {mrss['app'] - mrss['empty']:.1f} MB")
    print(f"menu rss anonymous extra: {manon['app'] - manon['empty']:.1f} MB")
    print(f"menu rss files extra: {mfile['app'] - mfile['empty']:.1f} MB")


if __name__ == "__main__":
    main()
