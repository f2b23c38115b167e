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

    def test_includes_that_pass_and_fail(self):
        passing, failing = 0, 1
        cases = {
            'own and lower layers': (passing, {'PatternEditor/Shape.h': '#include "Common/Vector.h"\n'
                                                                        '#include "Geometry/Mesh.h"\n'}),
            'same layer': (passing, {'PatternEditor/Shape.h': '#include "Ingredient/Element.h"\n'}),
            'subfolder on its top folder\'s layer': (passing, {'Common/ColladaLoader/Loader.cpp':
                                                               '#include "Common/FilePath.h"\n'}),
            'opened interface': (passing, {'Ingredient/Library.cpp': '#include "GuiBase/MainFrameBase.h"\n'}),
            'listed exception': (passing, {'PatternEditor/Old.cpp': '#include "Tessalyne/ProgramMode.h"\n'}),
            'system and unknown folders': (passing, {'Common/A.cpp': '#include <QString>\n#include "ui_Dialog.h"\n'
                                                                     '#include "gtest/gtest.h"\n'}),
            'main above every layer': (passing, {'main.cpp': '#include "Tessalyne/Tessalyne.h"\n'}),
            'opened interface below its opening': (failing, {'Common/A.cpp': '#include "GuiBase/MainFrameBase.h"\n'}),
            'other header of an opened folder': (failing, {'Ingredient/A.cpp': '#include "GuiBase/TitleBar.h"\n'}),
            'exception for another file': (failing, {'PatternEditor/New.cpp': '#include "Tessalyne/ProgramMode.h"\n'}),
            'folder on no layer': (failing, {'Newcomer/A.cpp': '#include "Common/Vector.h"\n'}),
        }
        for name, (expected, files) in cases.items():
            with self.subTest(name):
                code, output = self.run_checker(files)
                self.assertEqual(code, expected, output)

    def test_unreadable_table_is_refused(self):
        for table in ['', 'layer: Common\nlayers Geometry\n', 'layer: Common\nlayer: Common\n',
                      'layer: Common\nopen: GuiBase/MainFrameBase.h to Nowhere\n']:
            with self.subTest(table=table):
                code, output = self.run_checker({'Common/A.cpp': ''}, table)
                self.assertEqual(code, 2, output)


if __name__ == '__main__':
    unittest.main()
