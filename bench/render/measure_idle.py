#!/usr/bin/env python3
"""Idle cost of the desktop loop: CPU time and memory of the showcase over a
measuring window, with only its once-a-second clock changing, against the
same program forced to draw every frame at 60 per second.

With --game, the app itself instead: the game screen of one adventure with
its countdown running (started with the space key), redrawn on change; with
--keypad, the same with the keypad open over it (the hint keypad, the H key), whose only
change is the countdown's second; with --menu, the app's menu left alone
beside an empty SDL2 + OpenGL window doing nothing (the floor: 0.00 %).

Runs its own Xvfb (1280x800, software GL) and the program at 1280x800.
Usage: bench/render/measure_idle.py [--build DIR] [--seconds 10] [--game | --keypad | --menu]
"""
import argparse
import contextlib
import ctypes
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

CLK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """CPU time of the process's threads, in seconds: the scheduler's own
    count in nanoseconds (the clock-tick totals of /proc/PID/stat are too
    coarse for a program that runs a millisecond a second), else ticks."""
    try:
        total = 0
        for t in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{t}/schedstat") as f:
                total += int(f.read().split()[0])
        return total / 1e9
    except (OSError, ValueError, IndexError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / CLK


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def free_display():
    for n in range(90, 200):
        if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
            return n
    raise RuntimeError("no free X display number")


@contextlib.contextmanager
def own_xvfb():
    """A 1280x800 Xvfb of our own for the measurement; its display number."""
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", f":{display}", "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        yield display
    finally:
        xvfb.terminate()
        xvfb.wait(timeout=10)


def press_keys(display, *names):
    """Key presses on the display (XTest), as a player's, half a second apart."""
    for i, name in enumerate(names):
        if i:
            time.sleep(0.5)
        press_key(display, name)


def press_space(display):
    press_key(display, "space")


def press_key(display, name):
    """A key press on the display (XTest), as a player's."""
    x11 = ctypes.CDLL("libX11.so.6")
    xtst = ctypes.CDLL("libXtst.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XStringToKeysym.restype = ctypes.c_ulong
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
    d = x11.XOpenDisplay(f":{display}".encode())
    if not d:
        raise RuntimeError("cannot open the display")
    code = x11.XKeysymToKeycode(d, x11.XStringToKeysym(name.encode()))
    xtst.XTestFakeKeyEvent(d, code, 1, 0)
    x11.XFlush(d)
    time.sleep(0.05)
    xtst.XTestFakeKeyEvent(d, code, 0, 0)
    x11.XFlush(d)
    x11.XCloseDisplay(d)


def measure(program, display, extra, seconds, warmup, env_extra, start=None, app=True):
    env = dict(os.environ, DISPLAY=f":{display}", **env_extra)
    env.pop("SDL_VIDEODRIVER", None)
    data = tempfile.mkdtemp(prefix="kavrin_bench_")
    cmd = [program, "--size", "1280x800", "--mute", "--data", data] + extra if app else [program] + extra
    proc = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    try:
        time.sleep(warmup)
        if start:
            start(display)
            time.sleep(1.0)
        if proc.poll() is not None:
            raise RuntimeError("program exited early:\n" + proc.stdout.read())
        c0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(seconds)
        c1, t1 = cpu_seconds(proc.pid), time.monotonic()
        rss = rss_mb(proc.pid)
    finally:
        proc.send_signal(signal.SIGINT)  # SDL turns it into a quit: the loop reports its frame counts
        try:
            out, _ = proc.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, _ = proc.communicate()
        shutil.rmtree(data, ignore_errors=True)
    frames = next((l.strip() for l in out.splitlines() if "Frames run" in l), "frames: n/a")
    return {"cpu": c1 - c0, "wall": t1 - t0, "rss": rss, "frames": frames}


def main():
    ap = argparse.ArgumentParser()
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap.add_argument("--build", default=os.path.join(root, "build", "dev"))
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--warmup", type=float, default=2.0)
    # One rasteriser thread, as every measurement here: with Mesa's default
    # (a thread per core) each frame also wakes every one of them.
    ap.add_argument("--lp-threads", default="1", help="LP_NUM_THREADS for llvmpipe (empty: Mesa's default)")
    ap.add_argument("--game", default="", nargs="?", const="Ostravel",
                    help="the app's game screen of this adventure (default Ostravel), countdown running")
    ap.add_argument("--keypad", default="", nargs="?", const="Ostravel",
                    help="the same with the (hint) keypad open over the running countdown")
    ap.add_argument("--menu", action="store_true", help="the app's menu left alone, beside an empty window")
    args = ap.parse_args()
    if args.game or args.keypad:
        return measure_game(args)
    if args.menu:
        return measure_menu(args)
    program = os.path.join(args.build, "src", "app", "kavrin_showcase")
    if not os.path.exists(program):
        sys.exit(f"build the showcase first: cmake --build {args.build} --target kavrin_showcase")
    env_extra = {"LP_NUM_THREADS": args.lp_threads} if args.lp_threads else {}
    with own_xvfb() as display:
        idle = measure(program, display, [], args.seconds, args.warmup, env_extra)
        busy = measure(program, display, ["--always-redraw"], args.seconds, args.warmup, env_extra)
    print(f"window 1280x800 under Xvfb, software GL, {args.seconds:.0f} s measured after {args.warmup:.0f} s warm-up"
          + (f", LP_NUM_THREADS={args.lp_threads}" if args.lp_threads else ""))
    for name, r in (("redraw on change", idle), ("forced 60 fps", busy)):
        print(f"  {name:17s} CPU {r['cpu']:6.3f} s = {100 * r['cpu'] / r['wall']:5.2f}% of a core, "
              f"RSS {r['rss']:6.1f} MB  ({r['frames']})")
    ratio = busy["cpu"] / idle["cpu"] if idle["cpu"] > 0 else float("inf")
    print(f"  forced / on-change CPU: {ratio:.1f}x")


def measure_game(args):
    program = os.path.join(args.build, "src", "app", "kavrin")
    if not os.path.exists(program):
        sys.exit(f"build the app first: cmake --build {args.build} --target kavrin")
    adventure = args.keypad or args.game
    start = (lambda d: press_keys(d, "space", "h")) if args.keypad else press_space
    env_extra = {"LP_NUM_THREADS": args.lp_threads} if args.lp_threads else {}
    with own_xvfb() as display:
        r = measure(program, display, ["--adventure", adventure], args.seconds, args.warmup, env_extra, start)
    what = "the keypad open over the running countdown" if args.keypad else "countdown running"
    print(f"game screen of {adventure}, {what}, 1280x800 under Xvfb, software GL, "
          f"{args.seconds:.0f} s measured" + (f", LP_NUM_THREADS={args.lp_threads}" if args.lp_threads else ""))
    print(f"  CPU {r['cpu']:6.3f} s, RSS {r['rss']:6.1f} MB  ({r['frames']})")
    name = "idle keypad cpu" if args.keypad else "idle countdown cpu"
    print(f"{name}: {100 * r['cpu'] / r['wall']:.2f} %")


def measure_menu(args):
    program = os.path.join(args.build, "src", "app", "kavrin")
    empty = os.path.join(args.build, "bench", "render", "empty_window")
    for p in (program, empty):
        if not os.path.exists(p):
            sys.exit(f"build it first: {p}")
    env_extra = {"LP_NUM_THREADS": args.lp_threads} if args.lp_threads else {}
    with own_xvfb() as display:
        menu = measure(program, display, [], args.seconds, args.warmup, env_extra)
        bare = measure(empty, display, ["1280x800"], args.seconds, args.warmup, env_extra, app=False)
    print(f"the menu left alone against an empty window, 1280x800 under Xvfb, software GL, "
          f"{args.seconds:.0f} s measured after {args.warmup:.0f} s"
          + (f", LP_NUM_THREADS={args.lp_threads}" if args.lp_threads else ""))
    print(f"  menu          CPU {menu['cpu']:6.3f} s, RSS {menu['rss']:6.1f} MB  ({menu['frames']})")
    print(f"  empty window  CPU {bare['cpu']:6.3f} s, RSS {bare['rss']:6.1f} MB")
    print(f"idle menu cpu: {100 * menu['cpu'] / menu['wall']:.2f} %")
    print(f"empty window cpu: {100 * bare['cpu'] / bare['wall']:.2f} %")


if __name__ == "__main__":
    main()
