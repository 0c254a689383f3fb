#!/usr/bin/env python3
"""layer_links.py on a small built tree: one lower file calling up, sideways or down, compiled for
real, the way CMake lays out its object files."""
import json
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


def compile_into(root, source_rel, code):
    """Compiles src/<source_rel> of a made-up tree under root into root/build, and returns its
    compile_commands.json entry."""
    src = os.path.join(root, "src", source_rel)
    os.makedirs(os.path.dirname(src), exist_ok=True)
    with open(src, "w") as f:
        f.write(code)
    build = os.path.join(root, "build")
    obj = "objects/" + source_rel + ".o"
    os.makedirs(os.path.dirname(os.path.join(build, obj)), exist_ok=True)
    command = [CXX, "-c", src, "-o", obj]
    subprocess.run(command, check=True, cwd=build)
    return {"directory": build, "command": " ".join(command), "file": src}


def main():
    failures = 0
    for caller, caller_code, callee, callee_code, fault in CASES:
        with tempfile.TemporaryDirectory() as root:
            entries = [compile_into(root, caller, caller_code), compile_into(root, callee, callee_code)]
            with open(os.path.join(root, "build", "compile_commands.json"), "w") as f:
                json.dump(entries, f)
            ladder = os.path.join(root, "layers.json")
            with open(ladder, "w") as f:
                f.write(LADDER)
            run = subprocess.run([sys.executable, os.path.join(HERE, "layer_links.py"),
                                  os.path.join(root, "build"), root, ladder], capture_output=True, text=True)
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
