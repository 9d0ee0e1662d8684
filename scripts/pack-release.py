#!/usr/bin/python3
"""Packs the release archive: pack-release.py ARCHIVE NAME=SOURCE...

Each NAME=SOURCE puts the file SOURCE into the archive as NAME, or, when SOURCE is a folder,
everything below it under NAME/. Entries are sorted, so the same files give the same list; the
archive is written beside its final name and renamed, so a failed run leaves no half archive.
"""
import os
import sys
import zipfile
from pathlib import Path


def entries(pairs):
    files = {}
    for pair in pairs:
        name, _, source = pair.partition("=")
        source = Path(source)
        if not name or not source.exists():
            sys.exit(f"pack-release: nothing to pack for {pair!r}")
        found = [(name, source)] if source.is_file() else \
            [(f"{name}/{p.relative_to(source).as_posix()}", p) for p in source.rglob("*") if p.is_file()]
        for archive_name, path in found:
            if archive_name in files:
                sys.exit(f"pack-release: {archive_name} packed twice")
            files[archive_name] = path
    return sorted(files.items())


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    archive = Path(sys.argv[1])
    partial = archive.with_name(archive.name + ".part")
    with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED) as zip_file:
        for name, path in entries(sys.argv[2:]):
            zip_file.write(path, name)
    os.replace(partial, archive)
    print(f"packed {archive}")


if __name__ == "__main__":
    main()
