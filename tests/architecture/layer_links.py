#!/usr/bin/env python3
"""Checks that the built code calls only downward: every symbol an object file of a folder uses
and does not define itself must come from its own folder, from a lower rung of its layer or from a
lower layer (tests/architecture/layers.json), never from a folder above it or beside it. The linker
cannot tell: lld finds a symbol in any of the static libraries whatever their order, so a call
upward links and runs. Symbols no folder of src/ defines (the system's, the libraries') are not
looked at.

    layer_links.py BUILD_DIR SOURCE_DIR LADDER_JSON   # exit 1 and one line per call going the wrong way

The object files are those the build's compile_commands.json names for the files under
SOURCE_DIR/src.
"""
import json
import os
import shlex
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


def object_files(build, source_dir):
    """(source path relative to src/, object path) for every file of src/ the build compiles, as its
    compile_commands.json lists them (an object file left behind by a moved source is not built)."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    src = os.path.join(os.path.abspath(source_dir), "src")
    for entry in commands:
        source = os.path.relpath(entry["file"], src)
        if source.startswith(".."):
            continue
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        if "-o" not in args:
            continue
        obj = os.path.join(entry["directory"], args[args.index("-o") + 1])
        if os.path.exists(obj):
            yield source.replace(os.sep, "/"), obj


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


def wrong_calls(build, source_dir, layout):
    objects = []
    for source, path in object_files(build, source_dir):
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
    if len(sys.argv) != 4:
        print("usage: layer_links.py BUILD_DIR SOURCE_DIR LADDER_JSON", file=sys.stderr)
        return 2
    build, source_dir, ladder = sys.argv[1], sys.argv[2], sys.argv[3]
    if not os.path.isfile(os.path.join(build, "compile_commands.json")):
        print(f"layer_links.py: {build} has no compile_commands.json (configure and build it first)",
              file=sys.stderr)
        return 2
    layout = load_layout(ladder)
    faults = wrong_calls(build, source_dir, layout)
    for line in faults:
        print(line)
    if faults:
        return 1
    print(f"layer_links.py: every call of src/ goes downward ({ladder})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
