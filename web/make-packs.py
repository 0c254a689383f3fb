#!/usr/bin/env python3
"""Splits the web asset set into the page's first pack and packs fetched later, from the levels' own
files: what the splash, the menus and the first level need comes with the page; each other level's
voice lines come in a pack of its own (and its lines in each other language, fetched only for a
player of that language), the lines no level names (the commentator's) in one pack every level but
the first waits for, the sound effects of each enemy kind the first level never meets come in
a pack per kind (a level waits for the kinds it spawns, endless mode for them all), and each music
track and each ambience comes in a pack of its own (heard once it is in, never waited for). Writes FIRST_DIR (a tree packed into the page, with packs.json: which
packs each level and clip needs) and PACKS_DIR/<name>.pack.

A pack is "EPAK", the length of its listing (4 bytes, little-endian), the listing (JSON: each file's
path under the assets root and size), then the files' bytes one after another.

Files outside the assets come in packs too, each named on the command line (NAME=SOURCE@PATH: the
pack NAME brings SOURCE to PATH in the page's file system), listed in packs.json "files"; the
headphone mode's transfer functions come that way, fetched beside the splash.

Usage: make-packs.py WEB_ASSETS FIRST_DIR PACKS_DIR [NAME=SOURCE@PATH ...]"""
import json
import os
import re
import shutil
import struct
import sys
from pathlib import Path

MAGIC = b"EPAK"
VOICE = "Voice Lines"
SFX = "Sfx"
PICTURES = "Pictures"
ENEMIES = "templates/enemies.json"
SPELLS = "templates/spells.json"
SUPER_ELEMENT = "Elementless"   # the super spell: in a level only with "EnableSuperSpell"
LANE_TWINS = (" Left Lane", " Right Lane")   # a loop's copies marked for the side lanes
COMMON = "in-play"                     # what play needs beyond the first level
LATE_FOLDERS = ("Music", "Ambience")   # one pack per clip, never waited for
AUDIO = {".ogg", ".wav", ".flac"}
PICTURE = {".png"}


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


def clips(root, folder, kinds=AUDIO):
    """Each asset of the folder (audio unless told), by name (its file name without the extension)."""
    base = root / folder
    if not base.is_dir():
        return {}
    return {p.stem: p.relative_to(root).as_posix() for p in sorted(base.iterdir()) if p.suffix in kinds}


def read_json(path, what):
    try:
        return json.loads(path.read_text(encoding="utf-8-sig"))
    except (OSError, ValueError) as e:
        print(f"make-packs: {path}: {e}; {what}", file=sys.stderr)
        return None


def enemy_sounds(root, sfx):
    """Each enemy kind's sound effects by its name: every clip its template names, with the side
    lanes' twins of its loops."""
    data = read_json(root / ENEMIES, "every sound effect stays in the first pack")
    kinds = {}
    for kind in (data or {}).get("enemies", []) if isinstance(data, dict) else []:
        if not isinstance(kind, dict) or not isinstance(kind.get("name"), str):
            continue
        named = {s for s in strings_in(kind) if s in sfx}
        named |= {n + twin for n in named for twin in LANE_TWINS if n + twin in sfx}
        kinds[kind["name"]] = named
    return kinds


def spell_sounds(root, sfx):
    """Each spell's sound effects by its element, with the side lanes' twins of its flight."""
    data = read_json(root / SPELLS, "every spell's sounds stay in the first pack")
    spells = {}
    for spell in (data or {}).get("spells", []) if isinstance(data, dict) else []:
        if isinstance(spell, dict) and isinstance(spell.get("element"), str):
            named = {s for s in strings_in(spell) if s in sfx}
            spells[spell["element"]] = named | {n + t for n in named for t in LANE_TWINS if n + t in sfx}
    return spells


def casts(level, element):
    """Whether the level lets the player cast the spell of this element."""
    if element == SUPER_ELEMENT:
        return level.get("EnableSuperSpell") is True
    return level.get(f"Disable{element}Spell") is not True


def language_folders(root):
    """The other languages' voice line folders ("Voice Lines es"), by language code."""
    prefix = VOICE + " "
    return {p.name[len(prefix):]: p.name for p in sorted(root.iterdir())
            if p.is_dir() and p.name.startswith(prefix)}


def write_pack(path, root, files):
    """files: paths under the assets root, or (path in the page, source file) for a file outside."""
    entries = [(f, root / f) if isinstance(f, str) else f for f in files]
    listing = json.dumps({"files": [{"path": p, "size": Path(s).stat().st_size} for p, s in entries]}).encode()
    tmp = path.with_suffix(".tmp")
    with tmp.open("wb") as out:
        out.write(MAGIC + struct.pack("<I", len(listing)) + listing)
        for _, source in entries:
            out.write(Path(source).read_bytes())
    tmp.replace(path)


def main():
    root, first, packs_dir = (Path(a) for a in sys.argv[1:4])
    outside = []
    for arg in sys.argv[4:]:
        name, sep, rest = arg.partition("=")
        source, sep2, target = rest.partition("@")
        if not (sep and sep2 and name and target.startswith("/") and Path(source).is_file()):
            print(f"make-packs: '{arg}' is not NAME=SOURCE@/PATH with SOURCE a file", file=sys.stderr)
            return 2
        outside.append((name, source, target))
    voice = clips(root, VOICE)
    sfx = clips(root, SFX)
    pictures = clips(root, PICTURES, PICTURE)
    kinds = enemy_sounds(root, sfx)
    languages = {code: clips(root, folder) for code, folder in language_folders(root).items()}
    levels = []
    level_data = {}
    faces = set()        # the pictures levels name (their intro faces)
    all_read = True      # else a line no level seems to name may be an unread level's: kept
    for path in sorted((root / "Levels").glob("*.json")):
        data = read_json(path, "its assets stay in the first pack")
        if not isinstance(data, dict) or not isinstance(data.get("Index"), int):
            if data is not None:
                print(f"make-packs: {path}: no Index; its assets stay in the first pack", file=sys.stderr)
            all_read = False
            continue
        named = set(strings_in(data))
        levels.append((data["Index"], sorted(named & voice.keys()), sorted(named & kinds.keys())))
        level_data[data["Index"]] = data
        faces |= named & pictures.keys()
    if not levels:
        print(f"make-packs: no level under {root / 'Levels'}", file=sys.stderr)
        return 1
    levels.sort()
    # The first level in story order is played straight after the menus: it comes with the page,
    # and so do the sounds of the enemies it spawns and every effect no enemy kind owns (menus,
    # spells, the player's own sounds).
    first_number, first_level_lines, first_kinds = levels[0]
    first_sounds = set().union(*(kinds[k] for k in first_kinds)) if first_kinds else set()
    owned = {}   # sound -> the kinds that own it
    for kind, sounds in kinds.items():
        for sound in sounds:
            owned.setdefault(sound, []).append(kind)
    packed = {}          # pack name -> files
    index = {"levels": [], "clips": [], "enemies": [], "files": [], "endless": []}
    kind_pack = {}       # kind -> the packs its sounds come in
    for kind, sounds in kinds.items():
        # A sound two kinds share comes in the pack of the first of them in the template's order.
        late = [s for s in sorted(sounds) if s not in first_sounds]
        own = [sfx[s] for s in late if owned[s][0] == kind]
        if own:
            packed[f"sfx-{slug(kind)}"] = own
            # Each late sound by name too, for what plays one outside a level (the sound gallery).
            index["clips"] += [{"folder": SFX, "name": s, "pack": f"sfx-{slug(kind)}"}
                               for s in late if owned[s][0] == kind]
        if late:
            kind_pack[kind] = sorted({f"sfx-{slug(owned[s][0])}" for s in late})
            index["enemies"].append({"name": kind, "packs": kind_pack[kind]})
    # The lines no level names (the commentator's, endless mode's) are heard only in play, and the
    # first level does without them: one pack every other level and endless mode wait for, which
    # also brings the sounds of the spells the first level never lets the player cast and the
    # pictures only other levels name.
    named_anywhere = {n for _, used, _ in levels for n in used}
    common = [voice[n] for n in sorted(voice) if n not in named_anywhere] if all_read else []
    late_spells = set().union(*(sounds for element, sounds in spell_sounds(root, sfx).items()
                                if not casts(level_data[first_number], element)))
    late_spells -= first_sounds | set(owned)
    common += [sfx[s] for s in sorted(late_spells)]
    # And the faces of the other levels' intros.
    late_faces = sorted(faces - set(strings_in(level_data[first_number])))
    common += [pictures[p] for p in late_faces]
    index["clips"] += [{"folder": PICTURES, "name": p, "pack": COMMON} for p in late_faces]
    index["clips"] += [{"folder": SFX, "name": s, "pack": COMMON} for s in sorted(late_spells)]
    if common:
        packed[COMMON] = common
        index["endless"] = [COMMON]
    for number, used, spawned in levels:
        names = []
        if number != first_number:
            files = [voice[n] for n in used if n not in first_level_lines]
            if files:
                names.append(f"level-{number:02d}")
                packed[names[-1]] = files
            if common:
                names.append(COMMON)
        for kind in spawned:
            names += [p for p in kind_pack.get(kind, []) if p not in names]
        if names:
            index["levels"].append({"index": number, "packs": names})
        # The level's lines in each other language: fetched only for a player of that language.
        for code, lines in languages.items():
            files = [lines[n] for n in used if n in lines]
            if files:
                name = f"level-{number:02d}-{slug(code)}"
                packed[name] = files
                index["levels"].append({"index": number, "language": code, "packs": [name]})
    for folder in LATE_FOLDERS:
        for clip, file in clips(root, folder).items():
            name = f"{slug(folder)}-{slug(clip)}"
            packed[name] = [file]
            index["clips"].append({"folder": folder, "name": clip, "pack": name})

    in_packs = {f for files in packed.values() for f in files}
    for name, source, target in outside:
        packed.setdefault(name, []).append((target, source))
        index["files"].append({"path": target, "pack": name})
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
