#!/usr/bin/env python3
"""The layer check on small fixture trees: what it must refuse and what it must let through."""

import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tools'))
import check_layers  # noqa: E402

TABLE = """\
layer: Common
layer: Geometry
layer: Ingredient PatternEditor
layer: GuiBase
layer: Tessalyne
open: GuiBase/MainFrameBase.h to Ingredient
exception: PatternEditor/Old.cpp Tessalyne/ProgramMode.h
"""


class CheckLayersTest(unittest.TestCase):
    def run_checker(self, files, table=TABLE):
        with tempfile.TemporaryDirectory() as root:
            source = os.path.join(root, 'Source')
            for path, text in files.items():
                full = os.path.join(source, path)
                os.makedirs(os.path.dirname(full), exist_ok=True)
                with open(full, 'w', encoding='utf-8') as f:
                    f.write(text)
            os.makedirs(source, exist_ok=True)
            table_path = os.path.join(root, 'layers.txt')
            with open(table_path, 'w', encoding='utf-8') as f:
                f.write(table)
            output = io.StringIO()
            with contextlib.redirect_stdout(output), contextlib.redirect_stderr(output):
                code = check_layers.main(['--source', source, '--table', table_path])
            return code, output.getvalue()

    def test_common_including_a_pattern_header_fails(self):
        code, output = self.run_checker({'Common/Helper.cpp': '#include "Common/Other.h"\n'
                                                              '  #  include "PatternEditor/Pattern.h"\n'})
        self.assertEqual(code, 1, output)
        self.assertIn('Source/Common/Helper.cpp:2', output)
        self.assertIn('PatternEditor/Pattern.h', output)

    def test_includes_that_may_pass(self):
        cases = {
            'own and lower layers': {'PatternEditor/Shape.h': '#include "Common/Vector.h"\n#include "Geometry/Mesh.h"\n'},
            'same layer': {'PatternEditor/Shape.h': '#include "Ingredient/Element.h"\n'},
            'subfolder on its top folder\'s layer': {'Common/ColladaLoader/Loader.cpp': '#include "Common/FilePath.h"\n'},
            'opened interface': {'Ingredient/Library.cpp': '#include "GuiBase/MainFrameBase.h"\n'},
            'listed exception': {'PatternEditor/Old.cpp': '#include "Tessalyne/ProgramMode.h"\n'},
            'system and unknown folders': {'Common/A.cpp': '#include <QString>\n#include "ui_Dialog.h"\n#include "gtest/gtest.h"\n'},
            'main above every layer': {'main.cpp': '#include "Tessalyne/Tessalyne.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, 0, output)

    def test_includes_that_must_fail(self):
        cases = {
            'opened interface below its opening': {'Common/A.cpp': '#include "GuiBase/MainFrameBase.h"\n'},
            'other header of an opened folder': {'Ingredient/A.cpp': '#include "GuiBase/TitleBar.h"\n'},
            'exception for another file': {'PatternEditor/New.cpp': '#include "Tessalyne/ProgramMode.h"\n'},
            'folder on no layer': {'Newcomer/A.cpp': '#include "Common/Vector.h"\n'},
        }
        for name, files in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, 1, output)

    def test_unreadable_table_is_refused(self):
        for table in ['', 'layer: Common\nlayers Geometry\n', 'layer: Common\nlayer: Common\n',
                      'layer: Common\nopen: GuiBase/MainFrameBase.h to Nowhere\n']:
            with self.subTest(table=table):
                code, output = self.run_checker({'Common/A.cpp': ''}, table)
                self.assertEqual(code, 2, output)


if __name__ == '__main__':
    unittest.main()
