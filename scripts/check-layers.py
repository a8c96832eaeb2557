#!/usr/bin/env python3
"""Fails when a folder includes a header of a layer above it.

The layers, lowest first; a folder may include its own layer and those below:
  scene < codec < formula < model < document < objects < interaction, commands, dialogs < app
Tests and benchmarks may include anything.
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
    "interaction": 6,
    "commands": 6,
    "dialogs": 6,
    "app": 7,
}
# Within the control layer the mouse comes first: commands and dialogs may use it,
# not the other way round.
ORDER_IN_LAYER = {"interaction": 0, "commands": 1, "dialogs": 1}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def allowed(src: str, dst: str) -> bool:
    if RANK[dst] != RANK[src]:
        return RANK[dst] < RANK[src]
    if src in ORDER_IN_LAYER and dst in ORDER_IN_LAYER:
        return ORDER_IN_LAYER[dst] <= ORDER_IN_LAYER[src]
    return True


def main(root: str) -> int:
    faults = []
    for top in RANK:
        for folder, _, files in os.walk(os.path.join(root, top)):
            for name in files:
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(folder, name)
                with open(path, encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1).split("/")[0]
                        if target in RANK and not allowed(top, target):
                            rel = os.path.relpath(path, root)
                            faults.append(f"{rel}:{number}: {top}/ includes {m.group(1)}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward includes" if faults else "no upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
