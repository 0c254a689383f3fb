#!/usr/bin/env python3
"""layer_links.py on a small built tree: one lower file calling up, sideways or down, compiled for
real, the way CMake lays out its object files."""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
CXX = os.environ.get("CXX", "c++")

LADDER = """{"layers": [
  {"name": "engine", "rungs": [["engine/time"], ["engine/scene"]]},
  {"name": "vocabulary", "rungs": [["core"]]},
  {"name": "top", "rungs": [["game"], ["scenes"]]}
]}"""

# (the calling file, its code, the file it calls, that file's code, the start of the fault the
# call must raise or None when it is fine)
CASES = [
    ("core/Use.cpp", "int Registry(); int Use() { return Registry(); }",
     "game/Registry.cpp", "int Registry() { return 1; }",
     "src/core/Use.cpp: calls Registry(), which only game (top) defines"),
    ("game/Use.cpp", "int Build(); int Use() { return Build(); }",
     "scenes/Build.cpp", "int Build() { return 2; }",
     "src/game/Use.cpp: calls Build(), which only scenes (top) defines, not below game (top)"),
    ("scenes/Use.cpp", "int Start(); int Use() { return Start(); }",
     "game/Start.cpp", "int Start() { return 3; }", None),
    ("engine/time/Use.cpp", "namespace e { struct World { int Time(); }; } int Use(e::World& w) { return w.Time(); }",
     "engine/scene/World.cpp", "namespace e { struct World { int Time(); }; int World::Time() { return 4; } }",
     "src/engine/time/Use.cpp: calls e::World::Time(), which only engine/scene (engine) defines"),
]


def compile_into(build, library_dir, source_rel, code):
    sub, _, rest = source_rel.partition("/")
    if sub == "engine":
        obj_dir = os.path.join(build, "src", "engine", "CMakeFiles", library_dir + ".dir")
        _, _, rest = source_rel.partition("/")
    else:
        obj_dir = os.path.join(build, "src", "CMakeFiles", library_dir + ".dir")
        rest = source_rel
    obj = os.path.join(obj_dir, rest + ".o")
    os.makedirs(os.path.dirname(obj), exist_ok=True)
    src = obj[:-2]
    with open(src, "w") as f:
        f.write(code)
    subprocess.run([CXX, "-c", "-x", "c++", src, "-o", obj], check=True)
    os.remove(src)


def main():
    failures = 0
    for caller, caller_code, callee, callee_code, fault in CASES:
        with tempfile.TemporaryDirectory() as build:
            compile_into(build, "lib_a", caller, caller_code)
            compile_into(build, "lib_b", callee, callee_code)
            ladder = os.path.join(build, "layers.json")
            with open(ladder, "w") as f:
                f.write(LADDER)
            run = subprocess.run([sys.executable, os.path.join(HERE, "layer_links.py"), build, ladder],
                                 capture_output=True, text=True)
            if fault is None:
                ok = run.returncode == 0
            else:
                ok = run.returncode == 1 and run.stdout.startswith(fault)
            if not ok:
                failures += 1
                print(f"FAIL: {caller} calling {callee}: expected {fault!r}, got exit {run.returncode}:\n"
                      f"{run.stdout}{run.stderr}")
            else:
                print(f"ok: {caller} calling {callee}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
