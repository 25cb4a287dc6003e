#!/usr/bin/env python3
"""Start-up figures of one or more game builds, run side by side so that a busy machine slows them alike.

Each run starts the game on a fresh data folder and times, from just before exec, the moment its
"Start-up:" line arrives (the first frame shown, or stepped headless); the line itself gives each
stage's wall and main-thread CPU time. "cold" runs start without the texture and glyph caches, "warm"
runs with the caches a first run left. Prints min/median/max of each figure.

  xvfb-run -a -s "-screen 0 1280x1024x24" taskset -c 2-14 scripts/startup-figures.py RUNS GAME[,GAME...] [game flags]
  taskset -c 2-14 scripts/startup-figures.py 10 build/release/app/matchfall --headless

MESA_SHADER_CACHE_DIR, if set to "fresh", gives every run an empty driver shader cache (a machine's
very first start).
"""
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

LINE = re.compile(r"first frame at (\d+) ms \((.*)\); main thread cpu (\d+) ms \((.*)\)")


def start(game, data, flags):
    """One start: (ms from exec to the line, the line's figures)."""
    env = dict(os.environ)
    fresh_shaders = env.get("MESA_SHADER_CACHE_DIR") == "fresh"
    if fresh_shaders:
        env["MESA_SHADER_CACHE_DIR"] = tempfile.mkdtemp()
    began = time.monotonic_ns()
    game_run = subprocess.Popen([game, "--data-dir", data, "--seconds", "0.5", "--seed", "1"] + flags, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True, bufsize=1)
    seen, figures = None, None
    for line in game_run.stderr:
        if seen is None and "Start-up:" in line:
            seen = (time.monotonic_ns() - began) / 1e6
            figures = LINE.search(line)
    game_run.wait()
    if fresh_shaders:
        shutil.rmtree(env["MESA_SHADER_CACHE_DIR"], ignore_errors=True)
    if figures is None:
        sys.exit(f"{game}: no start-up line (exit code {game_run.returncode})")

    def stages(text):
        return {name: int(ms) for name, ms in (part.rsplit(" ", 1) for part in text.split(", "))}

    return seen, int(figures.group(1)), int(figures.group(3)), stages(figures.group(2)), stages(figures.group(4))


def spread(values):
    return "%d/%d/%d" % (min(values), statistics.median(values), max(values))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    runs, games, flags = int(sys.argv[1]), sys.argv[2].split(","), sys.argv[3:]
    primed = {}
    for game in games:
        primed[game] = tempfile.mkdtemp()
        start(game, primed[game], flags)
    results = {(game, kind): [] for game in games for kind in ("cold", "warm")}
    for _ in range(runs):
        for kind in ("cold", "warm"):
            for game in games:
                data = tempfile.mkdtemp()
                if kind == "warm" and os.path.isdir(os.path.join(primed[game], "cache")):
                    shutil.copytree(os.path.join(primed[game], "cache"), os.path.join(data, "cache"))
                results[(game, kind)].append(start(game, data, flags))
                shutil.rmtree(data)
    for folder in primed.values():
        shutil.rmtree(folder)
    for (game, kind), rows in results.items():
        print(f"== {game}, {kind} caches, {len(rows)} runs (min/median/max ms)")
        print(f"  from exec to the first frame   {spread([r[0] for r in rows])}")
        print(f"  in the process (wall)          {spread([r[1] for r in rows])}")
        print(f"  main thread cpu                {spread([r[2] for r in rows])}")
        for stage in rows[0][3]:
            print(f"    {stage:18s} wall {spread([r[3].get(stage, 0) for r in rows]):>13s}"
                  f"   cpu {spread([r[4].get(stage, 0) for r in rows]):>13s}")


if __name__ == "__main__":
    main()
