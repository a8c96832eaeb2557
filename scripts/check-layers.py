#!/usr/bin/env python3
"""Fails when a folder includes a header of a layer above it.

The layers, lowest first; a folder may include its own layer and those below:
  scene < codec < formula < model < document < objects < interaction, commands, dialogs < app
Tests and benchmarks may include anything.

examples/ (the recipes of the example pages and their generator) may include the model,
the document and the objects; no other folder includes it: the program reads the pages
the generator wrote at build time.

Within objects/ the families are layered too: the base families (points, panels) may
include each other but no later family (curves, constructions, measures, animation,
solids, and any family folder added later); the later families may include each other
and the base families. The files directly in objects/ (the class table, which sees
every family) stand above all families: no family includes them.
"""
import os
import re
import sys

RANK = {
    "scene": 0,
    "codec": 1,
    "formula": 2,
    "model": 3,
    "document": 4,
    "objects": 5,
    "examples": 5.5,
    "interaction": 6,
    "commands": 6,
    "dialogs": 6,
    "app": 7,
}
# Folders that no other folder includes.
PRIVATE_TOPS = {"examples"}
# Within the control layer the mouse comes first: commands and dialogs may use it,
# not the other way round.
ORDER_IN_LAYER = {"interaction": 0, "commands": 1, "dialogs": 1}
# The families of objects/ every other family builds on.
BASE_FAMILIES = {"points", "panels"}
FAMILY_BASE, FAMILY_LATER, FAMILY_TABLE = 0, 1, 2
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def allowed(src: str, dst: str) -> bool:
    if dst in PRIVATE_TOPS and dst != src:
        return False
    if RANK[dst] != RANK[src]:
        return RANK[dst] < RANK[src]
    if src in ORDER_IN_LAYER and dst in ORDER_IN_LAYER:
        return ORDER_IN_LAYER[dst] <= ORDER_IN_LAYER[src]
    return True


def family_rank(parts: list) -> int:
    """The rank of a path under objects/, given as its parts after "objects"."""
    if len(parts) < 2:
        return FAMILY_TABLE  # a file directly in objects/
    return FAMILY_BASE if parts[0] in BASE_FAMILIES else FAMILY_LATER


def family_allowed(src_parts: list, dst_parts: list) -> bool:
    src, dst = family_rank(src_parts), family_rank(dst_parts)
    return dst <= src and (dst != FAMILY_TABLE or src == FAMILY_TABLE)


def find_faults(root: str) -> list:
    faults = []
    for top in RANK:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                rel = os.path.relpath(path, root)
                src_parts = rel.replace(os.sep, "/").split("/")
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        dst_parts = m.group(1).split("/")
                        target = dst_parts[0]
                        if target not in RANK:
                            continue
                        if not allowed(top, target):
                            faults.append(f"{rel}:{number}: {top}/ includes {m.group(1)}")
                        elif (
                            top == target == "objects"
                            and not family_allowed(src_parts[1:], dst_parts[1:])
                        ):
                            family = "/".join(src_parts[:-1])
                            faults.append(f"{rel}:{number}: {family}/ includes {m.group(1)}")
    return faults


def main(root: str) -> int:
    faults = find_faults(root)
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward includes" if faults else "no upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
