#!/usr/bin/env python3
"""Writes the page's offline files after a build: build-files.json (each file of the page with its
SHA-256, and the build's id made from them) and sw.js (the service worker, with that id in it, so a
new build is a new worker). Usage: stamp-offline.py PAGE_DIR SERVICE_WORKER_TEMPLATE"""
import hashlib
import json
import sys
from pathlib import Path

# What the page needs to start and play, fetched when the worker installs. Every other file of the
# page (a level's assets) is listed too and kept as it is first loaded; the worker, this list and the
# source archive are never kept.
CORE_FILES = ["index.html", "index.js", "index.wasm", "index.data", "manifest.webmanifest", "icon.png",
              "mixer-worklet.js", "mixer-worklet.wasm"]
NEVER_KEPT = {"sw.js", "build-files.json", "earshot-source.tar.gz"}
BUILD_PLACEHOLDER = "@EARSHOT_BUILD@"


def sha256(path: Path) -> str:
    digest = hashlib.sha256()
    with path.open("rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


def main() -> int:
    page, template = Path(sys.argv[1]), Path(sys.argv[2])
    for name in CORE_FILES:
        if not (page / name).is_file():
            print(f"stamp-offline: {page / name} is missing; the page cannot be made offline", file=sys.stderr)
            return 1
    files = {}
    for path in sorted(p for p in page.rglob("*") if p.is_file()):
        name = path.relative_to(page).as_posix()
        if name not in NEVER_KEPT:
            files[name] = sha256(path)
    build = hashlib.sha256(json.dumps(files, sort_keys=True).encode()).hexdigest()[:16]
    listing = {"build": build, "core": CORE_FILES, "files": files}
    (page / "build-files.json").write_text(json.dumps(listing, indent=1) + "\n")
    text = template.read_text()
    if BUILD_PLACEHOLDER not in text:
        print(f"stamp-offline: {template} has no {BUILD_PLACEHOLDER}", file=sys.stderr)
        return 1
    (page / "sw.js").write_text(text.replace(BUILD_PLACEHOLDER, build))
    return 0


if __name__ == "__main__":
    sys.exit(main())
