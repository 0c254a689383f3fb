#!/usr/bin/env python3
"""Checks that the built code calls only downward: every symbol an object file of a folder uses
and does not define itself must come from its own folder, from a lower rung of its layer or from a
lower layer (tests/architecture/layers.json), never from a folder above it or beside it. The linker
cannot tell: lld finds a symbol in any of the static libraries whatever their order, so a call
upward links and runs. Symbols no folder of src/ defines (the system's, the libraries') are not
looked at.

    layer_links.py BUILD_DIR LADDER_JSON     # exit 1 and one line per call that goes the wrong way

The object files are found where CMake puts them: BUILD_DIR/src/<sub>/CMakeFiles/<library>.dir/<path
under sub>.o stands for src/<sub>/<path>.
"""
import json
import os
import subprocess
import sys


def load_layout(ladder_path):
    with open(ladder_path) as f:
        ladder = json.load(f)
    layout = {}
    for layer_index, layer in enumerate(ladder["layers"]):
        for rung_index, folders in enumerate(layer["rungs"]):
            for folder in folders:
                layout[folder] = (layer_index, rung_index, layer["name"])
    return layout


def folder_of(layout, relative):
    best = ""
    parts = relative.split("/")
    for n in range(1, len(parts)):
        prefix = "/".join(parts[:n])
        if prefix in layout:
            best = prefix
    return best


def allowed(source, target):
    return target[0] < source[0] or (target[0] == source[0] and target[1] < source[1])


def object_files(build):
    """(source path relative to src/, object path) for every object file of the game's libraries."""
    src_build = os.path.join(build, "src")
    for root, _dirs, files in os.walk(src_build):
        for name in files:
            if not name.endswith(".o"):
                continue
            path = os.path.join(root, name)
            relative = os.path.relpath(path, src_build).split(os.sep)
            if "CMakeFiles" not in relative:
                continue
            at = relative.index("CMakeFiles")
            if at + 1 >= len(relative) or not relative[at + 1].endswith(".dir"):
                continue
            source = "/".join(relative[:at] + relative[at + 2:])[: -len(".o")]
            yield source, path


def symbols(path):
    """(defined, undefined) global symbols of one object file."""
    out = subprocess.run(["nm", "--format=posix", path], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        fields = line.split()
        if len(fields) < 2:
            continue
        name, kind = fields[0], fields[1]
        if kind == "U":
            undefined.add(name)
        elif kind in "TDBRGSCWVu":   # defined here (u: a unique global; w and v: weak, undefined)
            defined.add(name)
    return defined, undefined


def demangled(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout
    return dict(zip(names, out.splitlines())) if out else {n: n for n in names}


def wrong_calls(build, layout):
    objects = []
    for source, path in object_files(build):
        folder = folder_of(layout, source)
        if not folder:
            continue
        defined, undefined = symbols(path)
        objects.append((source, folder, defined, undefined))
    definers = {}
    for _source, folder, defined, _undefined in objects:
        for name in defined:
            definers.setdefault(name, set()).add(folder)
    faults = []
    for source, folder, _defined, undefined in objects:
        place = layout[folder]
        for name in sorted(undefined):
            owners = definers.get(name)
            if not owners or folder in owners:
                continue
            if any(allowed(place, layout[o]) for o in owners):
                continue
            faults.append((source, folder, name, sorted(owners)))
    names = demangled(sorted({f[2] for f in faults}))
    lines = []
    for source, folder, name, owners in faults:
        place = layout[folder]
        above = ", ".join(f"{o} ({layout[o][2]})" for o in owners)
        lines.append(f"src/{source}: calls {names.get(name, name)}, which only {above} defines, not below "
                     f"{folder} ({place[2]}); hand it in when the scene is built, or raise an event or "
                     f"call an interface that {folder} owns")
    return sorted(set(lines))


def main():
    if len(sys.argv) != 3:
        print("usage: layer_links.py BUILD_DIR LADDER_JSON", file=sys.stderr)
        return 2
    build, ladder = sys.argv[1], sys.argv[2]
    if not os.path.isdir(os.path.join(build, "src")):
        print(f"layer_links.py: {build} holds no built src/ (build it first)", file=sys.stderr)
        return 2
    layout = load_layout(ladder)
    faults = wrong_calls(build, layout)
    for line in faults:
        print(line)
    if faults:
        return 1
    print(f"layer_links.py: every call of src/ goes downward ({ladder})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
