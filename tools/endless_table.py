#!/usr/bin/env python3
"""How far the autoplay bot gets in the endless challenge: one headless run per seed and hesitation
(thinkSeconds, game seconds after each gesture, like a slower player), and for each hesitation the
chunk reached (chunks cleared when the player fell) as median and range, the time survived, and how
many runs were still going at the headless time limit (a fault: the challenge must outgrow anyone).

    tools/endless_table.py [--build build] [--seeds 20] [--think 0,0.5,1.0] [--jobs 8]
"""
import concurrent.futures
import os
import shutil
import statistics
import tempfile

from difficulty_table import assets_with_think, autoplay_report, bot_arguments, built_game


def play(executable, tree, seed, root):
    tag = "%s-%d" % (os.path.basename(tree), seed)
    return autoplay_report(executable, tree, tag, root, seed, ["--endless"])


def main():
    args = bot_arguments(__doc__).parse_args()
    executable, assets, thinks = built_game(args, "endless_table")
    seeds = range(args.first_seed, args.first_seed + args.seeds)

    root = tempfile.mkdtemp(prefix="earshot-endless-")
    try:
        trees = {t: assets_with_think(os.path.abspath(assets), t, root) for t in thinks}
        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            futures = {(t, s): pool.submit(play, os.path.abspath(executable), trees[t], s, root)
                       for t in thinks for s in seeds}
            results = {k: f.result() for k, f in futures.items()}
    finally:
        shutil.rmtree(root, ignore_errors=True)

    print("| thinkSeconds | chunk reached: median (range) | survived, s: median (range) | lost |")
    print("|---|---|---|---|")
    for t in thinks:
        runs = [results[(t, s)] for s in seeds]
        chunks = [r.get("chunksCleared", 0) for r in runs]
        seconds = [r.get("elapsedSeconds", 0.0) for r in runs]
        lost = sum(r.get("result") == "lost" for r in runs)
        print("| %g | %g (%d-%d) | %.0f (%.0f-%.0f) | %d of %d |" %
              (t, statistics.median(chunks), min(chunks), max(chunks), statistics.median(seconds), min(seconds),
               max(seconds), lost, len(runs)))


if __name__ == "__main__":
    main()
