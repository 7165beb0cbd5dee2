#!/usr/bin/env python3
"""Trees the include check must refuse and trees it must let pass."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_layers  # noqa: E402


def findings(files, known=()):
    """The check's exit status and output over a library made of files."""
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                f.write(text)
        args = ['include_layers.py', root]
        if known:
            listed = os.path.join(root, 'known.txt')
            with open(listed, 'w', encoding='utf-8') as f:
                f.write('# comment\n' + '\n'.join(known) + '\n')
            args += ['--known', listed]
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = include_layers.main(args)
        return status, out.getvalue()


SPLIT_CLASS = {
    'data/a.h': 'class A {\npublic:\n    void run();\n    void helperPart();\n};\n',
    'data/a.cpp': '#include "data/a.h"\n\nvoid A::run()\n{\n    helperPart();\n}\n',
    'data/a_part.cpp': '#include "data/a.h"\n\nvoid A::helperPart()\n{\n    if (false)\n        run();\n}\n',
}

REFUSED = {
    'data including the screens': {
        'data/store.cpp': '#include "ui/features/page/page_model.h"\n',
        'ui/features/page/page_model.h': '#pragma once\n',
    },
    'the shared view pieces including a screen': {
        'ui/core/root.cpp': '#include "ui/features/desktop/today.h"\n',
        'ui/features/desktop/today.h': '#pragma once\n',
    },
    'two sources including each other\'s header': {
        'data/a.h': '#pragma once\n', 'data/a.cpp': '#include "data/a.h"\n#include "data/b.h"\n',
        'data/b.h': '#pragma once\n', 'data/b.cpp': '#include "data/b.h"\n#include "data/a.h"\n',
    },
    'a ring of three headers': {
        'domain/a.h': '#include "domain/b.h"\n', 'domain/b.h': '#include "domain/c.h"\n',
        'domain/c.h': '#include "domain/a.h"\n',
    },
    'a class whose two sources call each other': SPLIT_CLASS,
}

PASSED = {
    'the screens including data and helpers': {
        'ui/features/page/page_model.cpp': '#include "data/store.h"\n#include "utils/text.h"\n',
        'data/store.h': '#include "domain/day.h"\n', 'domain/day.h': '#include "utils/text.h"\n',
        'utils/text.h': '#pragma once\n',
    },
    'a source and its own header': {
        'data/a.h': '#pragma once\n', 'data/a.cpp': '#include "data/a.h"\n',
    },
    'an interface included both ways of a chain': {
        'data/host.h': 'class Host {};\n', 'data/model.h': '#include "data/host.h"\n',
        'data/model.cpp': '#include "data/model.h"\n', 'data/phone_host.cpp': '#include "data/host.h"\n',
    },
    'a class split over two sources where only the part calls the rest': {
        'data/a.h': SPLIT_CLASS['data/a.h'], 'data/a_part.cpp': SPLIT_CLASS['data/a_part.cpp'],
        'data/a.cpp': '#include "data/a.h"\n\nvoid A::run()\n{\n}\n',
    },
}


class IncludeLayersTest(unittest.TestCase):
    def test_refused(self):
        for name, files in REFUSED.items():
            with self.subTest(name):
                status, out = findings(files)
                self.assertEqual(status, 1, out)
                self.assertTrue(out.strip(), name)

    def test_passed(self):
        for name, files in PASSED.items():
            with self.subTest(name):
                status, out = findings(files)
                self.assertEqual(status, 0, out)

    def test_a_known_circle_passes_until_it_is_broken(self):
        status, out = findings(SPLIT_CLASS, known=['data/a <-> data/a_part'])
        self.assertEqual(status, 0, out)
        broken = dict(SPLIT_CLASS, **{'data/a.cpp': '#include "data/a.h"\n\nvoid A::run()\n{\n}\n'})
        status, out = findings(broken, known=['data/a <-> data/a_part'])
        self.assertEqual(status, 1)
        self.assertIn('take it off the list', out)


if __name__ == '__main__':
    unittest.main()
