#!/usr/bin/env python3
"""Fails on any #include that crosses between areas of the tree along an edge not listed below.

The platform is at the bottom and knows nothing above it; the composition root (src/module) is
on top and the only area of the module that reaches the test server (through the interface of
its library); the test server, its console and the demo host sit beside the module. Tests and
benchmarks may include anything.

    check_layers.py SOURCE_DIR
"""
import pathlib
import re
import sys

PLATFORM = {"platform/error", "platform/file", "platform/lang", "platform/sql", "platform/db",
            "platform/ui", "platform/report"}

# Area -> the areas its files may include (an area may always include itself).
ALLOWED = {
    "platform/error": set(),
    "platform/file": {"platform/error"},
    "platform/lang": set(),
    "platform/sql": set(),
    "platform/db": {"platform/error", "platform/sql"},
    "platform/ui": {"platform/error", "platform/db", "platform/file", "platform/lang"},
    "platform/report": {"platform/error", "platform/db", "platform/file", "platform/ui"},
    "forms": PLATFORM,
    "routines": PLATFORM,
    "lookup": PLATFORM | {"forms", "routines"},
    "errors": PLATFORM | {"forms", "routines"},
    "report/sql": set(),
    "report": PLATFORM | {"forms", "routines", "lookup", "errors", "report/sql", "korva/version"},
    "module": PLATFORM | {"forms", "routines", "lookup", "errors", "report", "report/sql",
                          "korva", "korva/version", "server/library"},
    "server/dialect": {"platform/db", "platform/sql"},
    "server": {"server/dialect", "platform/db", "korva", "korva/version"},
    "server/korva-sql": {"server", "server/dialect", "platform/db", "korva/version"},
    "host": PLATFORM | {"server", "server/dialect", "korva", "korva/version"},
}

# Where each area's files are, most specific first.
FOLDERS = [
    ("src/platform/error", "platform/error"),
    ("src/platform/file", "platform/file"),
    ("src/platform/lang", "platform/lang"),
    ("src/platform/sql", "platform/sql"),
    ("src/platform/db", "platform/db"),
    ("src/platform/ui", "platform/ui"),
    ("src/platform/report", "platform/report"),
    ("src/forms", "forms"),
    ("src/routines", "routines"),
    ("src/lookup", "lookup"),
    ("src/errors", "errors"),
    ("src/report/sql", "report/sql"),
    ("src/report", "report"),
    ("src/module", "module"),
    ("server/dialect", "server/dialect"),
    ("server/korva-sql", "server/korva-sql"),
    ("server", "server"),
    ("host", "host"),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def area_of_file(relative):
    for folder, area in FOLDERS:
        if relative == folder or relative.startswith(folder + "/"):
            return area
    return None


def area_of_include(path):
    """The area an include names, or None for a file of the including area's own folder."""
    if path == "server/TestServerLibrary.h":
        return "server/library"
    if path == "korva/Version.h":
        return "korva/version"
    if path.startswith("korva/"):
        return "korva"
    first = path.split("/")[0]
    if first == "platform":
        return "/".join(path.split("/")[:2])
    if first == "report" and path.startswith("report/sql/"):
        return "report/sql"
    if first == "server":
        rest = path.split("/")
        if len(rest) > 2 and rest[1] in ("dialect", "korva-sql"):
            return "server/" + rest[1]
        return "server"
    if first in ("forms", "routines", "lookup", "errors", "report", "module", "host", "dialect"):
        return "server/dialect" if first == "dialect" else first
    return None


def violations(root):
    found = []
    for file in sorted(root.rglob("*")):
        if file.suffix not in (".h", ".cpp") or not file.is_file():
            continue
        relative = file.relative_to(root).as_posix()
        area = area_of_file(relative)
        if area is None:
            continue
        for included in INCLUDE.findall(file.read_text(encoding="utf-8", errors="replace")):
            target = area_of_include(included)
            if target is None or target == area:
                continue
            if target not in ALLOWED[area]:
                found.append(f'{relative}: "{included}" ({area} -> {target})')
    return found


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".").resolve()
    found = violations(root)
    for line in found:
        print("Dependência não permitida entre áreas:", line)
    if found:
        print(f"{len(found)} inclusão(ões) fora da tabela de camadas em tests/layering/check_layers.py.")
        return 1
    print("Camadas conferidas: nenhuma inclusão fora da tabela.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
