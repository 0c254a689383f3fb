#!/usr/bin/env python3
"""Splits the web asset set into the page's first pack and packs fetched later, from the levels' own
files: what the splash, the menus and the first level need comes with the page; each other level's
voice lines come in a pack of its own, and so do its lines in each other language (fetched only by a
player of that language), each music track and each ambience (heard once they are in, never waited
for). Writes FIRST_DIR (a tree packed into the page, with packs.json: which
packs each level and clip needs) and PACKS_DIR/<name>.pack.

A pack is "EPAK", the length of its listing (4 bytes, little-endian), the listing (JSON: each file's
path under the assets root and size), then the files' bytes one after another.

Usage: make-packs.py WEB_ASSETS FIRST_DIR PACKS_DIR"""
import json
import os
import re
import shutil
import struct
import sys
from pathlib import Path

MAGIC = b"EPAK"
VOICE = "Voice Lines"
LATE_FOLDERS = ("Music", "Ambience")   # one pack per clip, never waited for
AUDIO = {".ogg", ".wav", ".flac"}


def strings_in(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings_in(item)
    elif isinstance(value, dict):
        for item in value.values():
            yield from strings_in(item)


def slug(text):
    return re.sub(r"[^a-z0-9]+", "-", text.lower()).strip("-")


def clips(root, folder):
    """Each audio asset of the folder, by name (its file name without the extension)."""
    base = root / folder
    if not base.is_dir():
        return {}
    return {p.stem: p.relative_to(root).as_posix() for p in sorted(base.iterdir()) if p.suffix in AUDIO}


def write_pack(path, root, files):
    listing = json.dumps({"files": [{"path": f, "size": (root / f).stat().st_size} for f in files]}).encode()
    tmp = path.with_suffix(".tmp")
    with tmp.open("wb") as out:
        out.write(MAGIC + struct.pack("<I", len(listing)) + listing)
        for f in files:
            out.write((root / f).read_bytes())
    tmp.replace(path)


def main():
    root, first, packs_dir = (Path(a) for a in sys.argv[1:4])
    voice = clips(root, VOICE)
    levels = []
    for path in sorted((root / "Levels").glob("*.json")):
        try:
            data = json.loads(path.read_text(encoding="utf-8-sig"))
        except (OSError, ValueError) as e:
            print(f"make-packs: {path}: {e}; its assets stay in the first pack", file=sys.stderr)
            continue
        if not isinstance(data, dict) or not isinstance(data.get("Index"), int):
            print(f"make-packs: {path}: no Index; its assets stay in the first pack", file=sys.stderr)
            continue
        used = sorted({s for s in strings_in(data) if s in voice})
        levels.append((data["Index"], used))
    if not levels:
        print(f"make-packs: no level under {root / 'Levels'}", file=sys.stderr)
        return 1
    levels.sort()
    # The first level in story order is played straight after the menus: it comes with the page.
    first_level_lines = set(levels[0][1])
    packed = {}          # pack name -> files
    index = {"levels": [], "clips": []}
    for number, used in levels[1:]:
        files = [voice[n] for n in used if n not in first_level_lines]
        if not files:
            continue
        name = f"level-{number:02d}"
        packed[name] = files
        index["levels"].append({"index": number, "packs": [name]})
    # Each language's own lines ("Voice Lines es"), for every level, the first one too.
    for folder in sorted(p.name for p in root.iterdir() if p.is_dir() and p.name.startswith(VOICE + " ")):
        language, spoken = folder[len(VOICE) + 1:], clips(root, folder)
        for number, used in levels:
            files = [spoken[n] for n in used if n in spoken]
            if files:
                name = f"level-{number:02d}-{slug(language)}"
                packed[name] = files
                index["levels"].append({"index": number, "packs": [name], "language": language})
    for folder in LATE_FOLDERS:
        for clip, file in clips(root, folder).items():
            name = f"{slug(folder)}-{slug(clip)}"
            packed[name] = [file]
            index["clips"].append({"folder": folder, "name": clip, "pack": name})

    in_packs = {f for files in packed.values() for f in files}
    # The first pack: every other file, linked (or copied) from the asset set.
    if first.exists():
        shutil.rmtree(first)
    for path in sorted(p for p in root.rglob("*") if p.is_file()):
        rel = path.relative_to(root).as_posix()
        if rel in in_packs:
            continue
        target = first / rel
        target.parent.mkdir(parents=True, exist_ok=True)
        try:
            os.link(path, target)
        except OSError:
            shutil.copy2(path, target)
    (first / "packs.json").write_text(json.dumps(index, indent=1) + "\n")
    # A list of the first pack's files beside it, rewritten only when it changed: the page is linked
    # again when it changes.
    manifest = first.with_name(first.name + ".manifest")
    listing = "".join(f"{p.relative_to(first).as_posix()} {p.stat().st_size} {p.stat().st_mtime}\n"
                      for p in sorted(first.rglob("*")) if p.is_file() and p.name != "packs.json")
    listing += json.dumps(index) + "\n"
    if not manifest.is_file() or manifest.read_text() != listing:
        manifest.write_text(listing)

    packs_dir.mkdir(parents=True, exist_ok=True)
    for stale in packs_dir.glob("*.pack"):
        if stale.stem not in packed:
            stale.unlink()
    for name, files in packed.items():
        write_pack(packs_dir / f"{name}.pack", root, files)
    return 0


if __name__ == "__main__":
    sys.exit(main())
