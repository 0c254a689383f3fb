#!/usr/bin/env python3
"""How hard each story level is: the autoplay bot plays every level over many seeds at a few
hesitations (thinkSeconds, game seconds after each gesture, like a slower player) and the table
shows, per level and hesitation, the wins, the three-star wins and the lives lost.

    tools/difficulty_table.py [--build build] [--seeds 20] [--think 0,0.5,1.0] [--levels 4-23] [--jobs 8]
                              [--speeds 100,60]

It runs build/src/app/earshot headless with --autoplay and --report, once per level, seed and
hesitation, on a copy of the baked assets whose autoplay settings carry the hesitation.

With --speeds, every hesitation is played at each game speed (percent, the options' Game speed,
stored in each run's own data folder) and counted in real seconds, as a person's reaction is: a
slowed game gives the bot more game time to answer in. The table then has a column group per
hesitation and speed.
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile


def parse_levels(text, known):
    if not text:
        return known
    chosen = set()
    for part in text.split(","):
        if "-" in part:
            lo, hi = part.split("-")
            chosen.update(range(int(lo), int(hi) + 1))
        else:
            chosen.add(int(part))
    return [i for i in known if i in chosen]


def level_names(assets):
    names = {}
    folder = os.path.join(assets, "Levels")
    for file in sorted(os.listdir(folder)):
        if file.startswith("_") or not file.endswith(".json"):
            continue
        with open(os.path.join(folder, file)) as f:
            level = json.load(f)
        names.setdefault(level["Index"], (level["Name"], "Unlock" not in level or not level["Unlock"]))
    return names


def assets_with_think(assets, think, root, real_time=False):
    """A tree of links to the baked assets whose data folder is a copy with the hesitation set."""
    tree = os.path.join(root, "think-%s" % think)
    os.makedirs(tree)
    for entry in os.listdir(assets):
        if entry != "data":
            os.symlink(os.path.join(assets, entry), os.path.join(tree, entry))
    shutil.copytree(os.path.join(assets, "data"), os.path.join(tree, "data"))
    path = os.path.join(tree, "data", "autoplay.json")
    with open(path) as f:
        settings = json.load(f)
    settings["thinkSeconds"] = think
    if real_time:
        settings["thinkInRealTime"] = True
    with open(path, "w") as f:
        json.dump(settings, f, indent=2)
    return tree


def autoplay_report(executable, tree, tag, root, seed, run_args):
    """One headless autoplay run on the asset tree, with its own saved data; its report as a dict."""
    report = os.path.join(root, "report-%s.json" % tag)
    subprocess.run([executable, "--headless", "--autoplay", "--assets", tree, "--data-dir",
                    os.path.join(root, "data-" + tag), "--seed", str(seed)] + run_args + ["--report", report],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
    try:
        with open(report) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {"result": "no report"}


def play(executable, tree, index, seed, root, speed=None):
    tag = "%s-%d-%d" % (os.path.basename(tree), index, seed)
    if speed is not None:
        tag += "-speed%d" % speed
        data = os.path.join(root, "data-" + tag)
        os.makedirs(data)
        with open(os.path.join(data, "player.json"), "w") as f:
            json.dump({"format": "earshot settings", "version": 1, "entries": {"GameSpeed": speed}}, f)
    return autoplay_report(executable, tree, tag, root, seed, ["--level", str(index)])


def bot_arguments(description):
    """The options every table of bot runs takes: the build, the seeds, the hesitations, the jobs."""
    parser = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--seeds", type=int, default=20)
    parser.add_argument("--first-seed", type=int, default=1)
    parser.add_argument("--think", default="0,0.5,1.0")
    parser.add_argument("--jobs", type=int, default=8)
    return parser


def built_game(args, tool):
    """The executable, the baked assets and the hesitations asked for; exits when nothing is built."""
    executable = os.path.join(args.build, "src", "app", "earshot")
    assets = os.path.join(args.build, "assets")
    if not os.path.isfile(executable) or not os.path.isdir(assets):
        sys.exit("%s: no built game in %s (build it first)" % (tool, args.build))
    return executable, assets, [float(t) for t in args.think.split(",")]


def main():
    parser = bot_arguments(__doc__)
    parser.add_argument("--levels", default="")
    parser.add_argument("--speeds", default="")
    args = parser.parse_args()
    executable, assets, thinks = built_game(args, "difficulty_table")
    speeds = [int(s) for s in args.speeds.split(",")] if args.speeds else [None]
    columns = [(t, v) for t in thinks for v in speeds]
    names = level_names(assets)
    indices = parse_levels(args.levels, sorted(names))
    seeds = range(args.first_seed, args.first_seed + args.seeds)

    root = tempfile.mkdtemp(prefix="earshot-difficulty-")
    try:
        trees = {t: assets_with_think(os.path.abspath(assets), t, root, bool(args.speeds)) for t in thinks}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {(c, i, s): pool.submit(play, os.path.abspath(executable), trees[c[0]], i, s, root, c[1])
                       for c in columns for i in indices for s in seeds}
            results = {k: f.result() for k, f in futures.items()}
    finally:
        shutil.rmtree(root, ignore_errors=True)

    n = len(seeds)
    def title(column):
        think, speed = column
        return "think %gs" % think + ("" if speed is None else " at %d %%" % speed)

    head = "| Index | Level |" + "".join(" %s: won | 3 stars | lives lost |" % title(c) for c in columns)
    print(head)
    print("|" + "---|" * (2 + 3 * len(columns)))
    for i in indices:
        name, stars = names[i]
        row = "| %d | %s |" % (i, name)
        for c in columns:
            runs = [results[(c, i, s)] for s in seeds]
            won = sum(r.get("result") == "won" for r in runs)
            three = sum(r.get("stars", {}).get("flags") == 7 for r in runs) if stars else None
            lost = sum(max(0, r.get("livesLost", 0)) for r in runs) / n
            row += " %d/%d | %s | %.2f |" % (won, n, "-" if three is None else "%d/%d" % (three, n), lost)
        print(row)


if __name__ == "__main__":
    main()
