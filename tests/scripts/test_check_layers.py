#!/usr/bin/env python3
"""The include check over small trees written for each case: it passes on includes
that go down or sideways and fails on each kind of upward include."""
import importlib.util
import io
import os
import sys
import tempfile
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True  # no cache files beside the script

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "check-layers.py")
loader_info = importlib.util.spec_from_file_location("check_layers", SCRIPT)
check_layers = importlib.util.module_from_spec(loader_info)
loader_info.loader.exec_module(check_layers)


def run_over(files: dict) -> tuple:
    """Writes files (path -> text) into a fresh tree; answers the exit code and output."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        out = io.StringIO()
        with redirect_stdout(out):
            code = check_layers.main(root)
        return code, out.getvalue()


class IncludeCheckTest(unittest.TestCase):
    CASES = [
        # (the including file, the included header, whether the check fails)
        ("model/Page.cpp", "scene/GLSceneObject.h", False),
        ("model/PageCopies.cpp", "objects/points/Point.h", True),
        ("document/Document.cpp", "objects/ClassTable.h", True),
        ("objects/points/Point.cpp", "model/Page.h", False),
        ("interaction/MouseInteraction.cpp", "objects/panels/Panel.h", False),
        ("interaction/MousePicking.cpp", "commands/FileCommands.h", True),
        ("commands/FileCommands.cpp", "interaction/MouseInteraction.h", False),
        ("objects/points/Point.cpp", "objects/points/Line2P.h", False),
        ("objects/points/TextOnObj.cpp", "objects/panels/Panel.h", False),
        ("objects/panels/Panel.cpp", "objects/points/Point.h", False),
        ("objects/points/Point.cpp", "objects/curves/Circle.h", True),
        ("objects/panels/Panel.h", "objects/measures/Angle.h", True),
        ("objects/points/Line.cpp", "objects/solids/Plane.h", True),
        ("objects/points/Trace.cpp", "objects/newfamily/Thing.h", True),
        ("objects/curves/Circle.cpp", "objects/points/Point.h", False),
        ("objects/measures/Angle.cpp", "objects/curves/Circle.h", False),
        ("objects/curves/Axes.cpp", "objects/ClassTable.h", True),
        ("objects/ClassTable.cpp", "objects/solids/Solid.h", False),
        ("tests/model/test_page.cpp", "app/MainForm.h", False),
        ("examples/SolidPages.cpp", "objects/solids/Revolution.h", False),
        ("examples/ExampleGenerator.cpp", "examples/ExampleRecipes.h", False),
        ("examples/ExampleRecipes.cpp", "commands/CommandRow.h", True),
        ("commands/ExamplePages.cpp", "examples/ExampleRecipes.h", True),
        ("objects/ClassTable.cpp", "examples/ExampleRecipes.h", True),
    ]

    def test_each_include(self):
        for source, header, fails in self.CASES:
            with self.subTest(source=source, header=header):
                code, out = run_over({source: f'#include "{header}"\n'})
                self.assertEqual(code, 1 if fails else 0, out)
                if fails:
                    self.assertIn(f"{source}:1:", out)

    def test_every_fault_is_reported_with_its_line(self):
        code, out = run_over({
            "objects/points/Point.cpp": '#include "model/Page.h"\n'
                                        '#include "objects/curves/Circle.h"\n',
            "model/Page.cpp": '// #include "objects/points/Point.h" is only mentioned\n'
                              '  #  include "document/Document.h"\n',
        })
        self.assertEqual(code, 1)
        self.assertIn("objects/points/Point.cpp:2: objects/points/ includes objects/curves/Circle.h", out)
        self.assertIn("model/Page.cpp:2: model/ includes document/Document.h", out)
        self.assertIn("2 upward includes", out)


if __name__ == "__main__":
    unittest.main()
