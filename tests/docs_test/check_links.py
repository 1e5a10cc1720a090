#!/usr/bin/env python3
"""check_links.py SOURCE_DIR: every relative link and picture in the project's Markdown
pages leads somewhere.

Reads each *.md file of the source tree (hidden folders and build folders left out) and
checks every relative target of a link or picture: the file or folder must exist inside
the tree, and a `#anchor` must name a heading of the page it points to (as the code
hosting site makes anchors of headings). Targets with a scheme (https:, mailto:) are not
followed. Prints one line per broken target and exits with 1 when there is any.
"""
import os
import re
import sys

FENCE = re.compile(r"^\s*(```|~~~)")
INDENTED_CODE = re.compile(r"^(    |\t)")
LIST_ITEM = re.compile(r"^\s*([-*+]|\d+[.)])\s")
HEADING = re.compile(r"^(#{1,6})\s+(.*?)\s*#*\s*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
INLINE = re.compile(r"!?\[((?:[^\[\]]|\[[^\[\]]*\])*)\]\(\s*<?([^)\s>]*)>?(?:\s+[\"'][^\"']*[\"'])?\s*\)")
REFERENCE = re.compile(r"^\s{0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+.*)?$")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def markdown_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if not d.startswith(".") and not d.startswith("build")
                         and not os.path.exists(os.path.join(folder, d, "CMakeCache.txt")))
        for name in sorted(files):
            if name.endswith(".md"):
                yield os.path.join(folder, name)


def prose_lines(path):
    """(line number, text) of the lines outside code blocks."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    in_fence = False
    previous_blank = True
    in_list = False
    in_code = False
    for number, line in enumerate(lines, 1):
        if FENCE.match(line):
            in_fence = not in_fence
            continue
        if in_fence:
            continue
        blank = not line.strip()
        if LIST_ITEM.match(line):
            in_list = True
        elif not blank and not line.startswith(" "):
            in_list = False
        # An indented block after a blank line is code, unless it continues a list item.
        if INDENTED_CODE.match(line) and (previous_blank or in_code) and not in_list:
            in_code = True
            previous_blank = False
            continue
        in_code = in_code and (blank or bool(INDENTED_CODE.match(line)))
        previous_blank = blank
        yield number, line


def slug(heading):
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", heading)
    text = re.sub(r"[^\w\- ]", "", text.lower().replace("`", ""))
    return text.replace(" ", "-")


def anchors(path, cache):
    if path not in cache:
        seen = {}
        names = set()
        for _, line in prose_lines(path):
            m = HEADING.match(line)
            if not m:
                continue
            base = slug(m.group(2))
            count = seen.get(base, 0)
            seen[base] = count + 1
            names.add(base if count == 0 else f"{base}-{count}")
        cache[path] = names
    return cache[path]


def targets(path):
    for number, line in prose_lines(path):
        line = CODE_SPAN.sub("", line)
        for m in INLINE.finditer(line):
            yield number, m.group(2)
        m = REFERENCE.match(line)
        if m:
            yield number, m.group(1)


def check(root):
    root = os.path.realpath(root)
    cache = {}
    problems = []
    for page in markdown_files(root):
        shown = os.path.relpath(page, root)
        for number, target in targets(page):
            if not target or SCHEME.match(target):
                if not target:
                    problems.append(f"{shown}:{number}: empty link target")
                continue
            file_part, _, anchor = target.partition("#")
            resolved = page if not file_part else os.path.realpath(
                os.path.join(os.path.dirname(page), file_part.split("?")[0]))
            if os.path.commonpath([root, resolved]) != root:
                problems.append(f"{shown}:{number}: {target} leads out of the source tree")
            elif not os.path.exists(resolved):
                problems.append(f"{shown}:{number}: {target}: no such file")
            elif anchor and resolved.endswith(".md") and anchor not in anchors(resolved, cache):
                problems.append(f"{shown}:{number}: {target}: no heading '#{anchor}' in "
                                f"{os.path.relpath(resolved, root)}")
    return problems


def main():
    if len(sys.argv) != 2:
        print("usage: check_links.py SOURCE_DIR", file=sys.stderr)
        return 2
    problems = check(sys.argv[1])
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
