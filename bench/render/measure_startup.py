#!/usr/bin/env python3
"""Start-up cost of the app against an empty window, side by side in one run.

Both programs open a 1280x800 window on the same Xvfb (software GL); each is
started several times, alternately, and timed from exec to its first
presented frame: for the app, the first frame of the menu scene (it prints
that moment on the monotonic clock), for the baseline, its one cleared
frame. The empty window asks for what the app's window asks for (double
buffered, no depth buffer).
The resident memory is read at that moment, and again once the menu has
settled (--settle seconds later: the first launch's blink over, the workers
gone), split into anonymous memory (heap, the GL driver's buffers and
compiled shaders) and file pages (program and library code). The app is
started both as on a later launch (its data folder kept from the warm-up)
and as on the very first launch (an empty data folder each time).
With --cores N, Xvfb and both programs run on N cores only (one core: the
machine with one free core, where the app's workers cannot run beside its
main thread).
Each start waits a moment after the previous program has ended: a start right
after another window closed runs slower (the X server and the kernel are
still busy with it), and strictly alternating runs would charge that to
whichever program comes second (measured here: the empty window ran 11 ms
faster right after the app than right after itself).
Usage: bench/render/measure_startup.py [--build DIR] [--runs 7] [--gap 0.3] [--cores N] [--settle 3]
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


def memory(pid):
    return (rss_mb(pid),) + rss_split_mb(pid)


def first_frame(cmd, env, marker, cpus, settle, timeout=20.0):
    """Seconds from exec to the marker line's monotonic time, the memory
    then and `settle` seconds later (each total, anonymous, file-backed)."""
    start = time.monotonic()
    pin = (lambda: os.sched_setaffinity(0, cpus)) if cpus else None
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            preexec_fn=pin)
    try:
        for line in proc.stdout:
            if marker in line:
                at = float(line.split(" presented at ")[1].split()[0])
                now = memory(proc.pid)
                if settle > 0:
                    time.sleep(settle)
                settled = memory(proc.pid)
                return at - start, now, settled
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
    ap.add_argument("--cores", type=int, default=0, help="run Xvfb and the programs on this many cores (0: all)")
    ap.add_argument("--settle", type=float, default=3.0, help="seconds after the first frame to read the settled memory")
    args = ap.parse_args()
    app = os.path.join(args.build, "src", "app", "kavrin")
    empty = os.path.join(args.build, "bench", "render", "empty_window")
    for p in (app, empty):
        if not os.path.exists(p):
            sys.exit(f"build it first: {p}")
    cpus = None
    if args.cores > 0:
        allowed = sorted(os.sched_getaffinity(0))
        if args.cores > len(allowed):
            sys.exit(f"only {len(allowed)} cores to run on")
        cpus = set(allowed[-args.cores:])
    display = free_display()
    pin = (lambda: os.sched_setaffinity(0, cpus)) if cpus else None
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, preexec_fn=pin)
    env = dict(os.environ, DISPLAY=f":{display}", LP_NUM_THREADS=args.lp_threads)
    env.pop("SDL_VIDEODRIVER", None)
    data = tempfile.mkdtemp(prefix="kavrin_startup_")
    scratch = tempfile.mkdtemp(prefix="kavrin_startup_first_")
    kinds = ("empty", "app", "first")
    times = {k: [] for k in kinds}
    now = {k: [] for k in kinds}
    settled = {k: [] for k in kinds}
    app_cmd = lambda folder: [app, "--size", "1280x800", "--mute", "--data", folder]
    try:
        time.sleep(1.0)
        # One unmeasured start of each warms the file cache (and leaves the
        # later launches' data folder as a first launch leaves it).
        first_frame([empty, "1280x800"], env, "presented at", cpus, 0)
        first_frame(app_cmd(data), env, "scene Menu presented", cpus, args.settle)
        for run in range(args.runs):
            fresh = os.path.join(scratch, str(run))
            for name, cmd, marker in (("empty", [empty, "1280x800"], "presented at"),
                                      ("app", app_cmd(data), "scene Menu presented"),
                                      ("first", app_cmd(fresh), "scene Menu presented")):
                time.sleep(args.gap)
                t, r0, r1 = first_frame(cmd, env, marker, cpus, args.settle)
                times[name].append(t * 1000)
                now[name].append(r0)
                settled[name].append(r1)
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)
        shutil.rmtree(data, ignore_errors=True)
        shutil.rmtree(scratch, ignore_errors=True)
    med = {k: statistics.median(v) for k, v in times.items()}
    mem = lambda table, k, i: statistics.median(r[i] for r in table[k])
    cores = f"{args.cores} core{'s' if args.cores > 1 else ''}" if args.cores else "all cores"
    print(f"exec to first presented frame, 1280x800 under Xvfb, software GL, LP_NUM_THREADS={args.lp_threads}, "
          f"{cores}, {args.runs} runs each, alternating, {args.gap:.1f} s apart; memory at that frame and "
          f"{args.settle:.0f} s later")
    labels = {"empty": "empty window", "app": "app", "first": "app, first launch"}
    for k in kinds:
        print(f"  {labels[k]:17s} median {med[k]:6.1f} ms (runs {', '.join(f'{t:.0f}' for t in times[k])}), "
              f"RSS {mem(now, k, 0):.1f} MB then, {mem(settled, k, 0):.1f} MB settled "
              f"(anonymous {mem(settled, k, 1):.1f}, files {mem(settled, k, 2):.1f})")
    print(f"startup extra: {med['app'] - med['empty']:.0f} ms")
    print(f"startup ratio: {med['app'] / med['empty']:.2f}")
    print(f"startup extra first launch: {med['first'] - med['empty']:.0f} ms")
    for suffix, k in (("", "app"), (" first launch", "first")):
        print(f"menu rss extra{suffix}: {mem(settled, k, 0) - mem(settled, 'empty', 0):.1f} MB")
        print(f"menu rss anonymous extra{suffix}: {mem(settled, k, 1) - mem(settled, 'empty', 1):.1f} MB")
        print(f"menu rss files extra{suffix}: {mem(settled, k, 2) - mem(settled, 'empty', 2):.1f} MB")
    print(f"menu rss extra at the first frame: {mem(now, 'app', 0) - mem(now, 'empty', 0):.1f} MB")


if __name__ == "__main__":
    main()
