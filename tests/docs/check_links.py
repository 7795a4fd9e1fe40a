#!/usr/bin/env python3
"""Fails on a relative link or picture of the documents that names no file, or an #anchor that
names no heading of its file (anchors as GitHub makes them from headings).

The documents are README.md and CHANGELOG.md at the top of DOCS_ROOT and every *.md under its
docs/ folder: the source tree, or the installed documentation folder laid out the same way.
Links to web addresses are not followed; links inside code are not links.

    check_links.py DOCS_ROOT
"""
import functools
import pathlib
import re
import sys
import urllib.parse

FENCE = re.compile(r"^\s{0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+).*?\1")
INLINE_LINK = re.compile(r"\]\(\s*<?([^)\s>]*)>?(?:\s+[\"'(][^)]*)?\)")
REFERENCE_LINK = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s.*)?$")
HTML_LINK = re.compile(r"<(?:a|img)\s[^>]*?(?:href|src)\s*=\s*[\"']([^\"']+)[\"']", re.IGNORECASE)
ATX_HEADING = re.compile(r"^\s{0,3}(#{1,6})\s+(.*?)(?:\s+#+)?\s*$")
SETEXT_UNDERLINE = re.compile(r"^\s{0,3}(=+|-+)\s*$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose_lines(text):
    """(line number, line) for every line outside fenced code blocks."""
    fence = None
    for number, line in enumerate(text.splitlines(), start=1):
        match = FENCE.match(line)
        if fence:
            if match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
                fence = None
            continue
        if match:
            fence = match.group(1)
            continue
        yield number, line


def slug(heading):
    """The anchor GitHub gives a heading's text."""
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"<[^>]+>", "", text)
    text = text.replace("`", "").replace("*", "")
    text = re.sub(r"[^\w\- ]", "", text.strip().lower())
    return text.replace(" ", "-")


@functools.cache
def anchors(path):
    """The anchors of a document's headings, a repeated heading's numbered as GitHub does."""
    found = set()
    seen = {}
    previous = ""
    for _, line in prose_lines(path.read_text(encoding="utf-8")):
        heading = None
        match = ATX_HEADING.match(line)
        if match:
            heading = match.group(2)
        elif SETEXT_UNDERLINE.match(line) and previous.strip() and not previous.lstrip().startswith("|"):
            heading = previous
        if heading is not None:
            base = slug(heading)
            count = seen.get(base, 0)
            seen[base] = count + 1
            found.add(base if count == 0 else f"{base}-{count}")
        previous = line
    return frozenset(found)


def targets(text):
    """(line number, target) of every link and picture outside code."""
    for number, line in prose_lines(text):
        prose = CODE_SPAN.sub("", line)
        for pattern in (INLINE_LINK, REFERENCE_LINK, HTML_LINK):
            for match in pattern.finditer(prose):
                yield number, match.group(1)


def problem(document, target, root):
    """Why the link `target` of `document` is broken, or None."""
    if SCHEME.match(target) or target.startswith("//"):
        return None
    path_part, _, anchor = target.partition("#")
    path_part = urllib.parse.unquote(path_part)
    destination = (document.parent / path_part).resolve() if path_part else document
    if root not in destination.parents and destination != root:
        return "aponta para fora da pasta dos documentos"
    if not destination.exists():
        return "arquivo inexistente"
    if anchor:
        if destination.suffix != ".md" or destination.is_dir():
            return f"âncora #{anchor} num arquivo que não é Markdown"
        if urllib.parse.unquote(anchor) not in anchors(destination):
            return f"nenhum título de {destination.name} tem a âncora #{anchor}"
    return None


def documents(root):
    found = [root / name for name in ("README.md", "CHANGELOG.md") if (root / name).is_file()]
    return found + sorted((root / "docs").rglob("*.md"))


def broken_links(root):
    """(document, line, target, reason) of every broken link of the documents under root."""
    root = root.resolve()
    for document in documents(root):
        for number, target in targets(document.read_text(encoding="utf-8")):
            reason = problem(document, target, root)
            if reason:
                yield document.relative_to(root).as_posix(), number, target, reason


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(argv[1]).resolve()
    if not documents(root):
        sys.exit(f"Nenhum documento em {root}.")
    broken = list(broken_links(root))
    for document, number, target, reason in broken:
        print(f"{document}:{number}: {target}: {reason}")
    if broken:
        print(f"{len(broken)} link(s) quebrado(s) nos documentos de {root}.")
        return 1
    print(f"Links conferidos: {len(documents(root))} documentos, nenhum link quebrado.")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
