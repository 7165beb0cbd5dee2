#!/usr/bin/env python3
"""Sources the batching must keep apart, sources it may put together, and the
check that catches an edit made after the batches were planned."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import unity_batches  # noqa: E402


def write(root, files):
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, 'w', encoding='utf-8') as f:
            f.write(text)


def batches(files, size=10):
    """The planned batches, as lists of the sources' names in the tree."""
    with tempfile.TemporaryDirectory() as root:
        write(root, files)
        sources = [os.path.join(root, p) for p in files if p.endswith('.cpp')]
        plan = unity_batches.plan(sources, size, unity_batches.Sources([root]))
        return [[os.path.relpath(s, root) for s in members] for members in plan]


def together(files, first, second):
    return any(first in b and second in b for b in batches(files))


HELPER = 'namespace {\nint helper(int x) { return x; }\n}\n'

APART = {
    'the same helper name in both': {
        'a.cpp': HELPER + 'int a() { return helper(1); }\n',
        'b.cpp': HELPER + 'int b() { return helper(2); }\n',
    },
    'a helper name the other source calls from its header': {
        'a.cpp': HELPER + 'int a() { return helper(1); }\n',
        'shared.h': '#pragma once\nlong helper(long x);\n',
        'b.cpp': '#include "shared.h"\nlong b() { return helper(2); }\n',
    },
    'a helper name a header of the other uses deeper down': {
        'a.cpp': 'static int clampDay(int d) { return d; }\nint a() { return clampDay(1); }\n',
        'inner.h': '#pragma once\ninline int clampDay(long d) { return int(d); }\n',
        'outer.h': '#pragma once\n#include "inner.h"\n',
        'b.cpp': '#include "outer.h"\nint b() { return 0; }\n',
    },
    'a file-scope alias the other uses': {
        'a.cpp': 'using Clock = int;\nClock a() { return 1; }\n',
        'b.cpp': 'struct Clock {};\nClock b() { return {}; }\n',
    },
    'a constant declared after another in one declaration': {
        'a.cpp': 'namespace {\nconstexpr int kFirst = 1, kSecond = 2;\n}\nint a() { return kFirst; }\n',
        'b.cpp': 'int kSecond();\n',
    },
    'a name a using-declaration brings in': {
        'a.cpp': 'namespace sky { void drawStars(); }\nnamespace {\nusing sky::drawStars;\n}\n',
        'b.cpp': 'void drawStars(int);\n',
    },
    'a macro the other uses': {
        'a.cpp': '#define LIMIT 3\nint a() { return LIMIT; }\n',
        'b.cpp': 'int LIMIT = 4;\n',
    },
}

ALONE = {
    'a using-directive of our own namespace': 'namespace detail { int f(); }\nusing namespace detail;\nint a() { return f(); }\n',
    'a using-directive of std::chrono': '#include <chrono>\nusing namespace std::chrono;\nauto a() { return seconds(1); }\n',
    'a file-local operator': 'struct P {};\nnamespace {\nbool operator==(P, P) { return true; }\n}\n',
    'a file-local swap': 'namespace {\nvoid swap(int&, int&) {}\n}\n',
}


class Batching(unittest.TestCase):
    def test_sources_whose_names_meet_stay_apart(self):
        for case, files in APART.items():
            with self.subTest(case):
                self.assertFalse(together(files, 'a.cpp', 'b.cpp'), batches(files))

    def test_what_an_initializer_names_is_not_declared_by_it(self):
        files = {
            'a.cpp': 'namespace {\nconst QString kName = QStringLiteral("a");\nconst bool kOn = false;\n}\n',
            'b.cpp': 'QString b() { return QStringLiteral("b"); }\nbool false_or(bool x);\n',
        }
        self.assertTrue(together(files, 'a.cpp', 'b.cpp'), batches(files))

    def test_sources_that_could_change_any_other_stay_alone(self):
        for case, text in ALONE.items():
            with self.subTest(case):
                files = {'a.cpp': text, 'b.cpp': 'int b() { return 2; }\n', 'c.cpp': 'int c() { return 3; }\n'}
                self.assertIn(['a.cpp'], batches(files))
                self.assertTrue(together(files, 'b.cpp', 'c.cpp'))

    def test_sources_whose_names_do_not_meet_share_units_of_the_given_size(self):
        files = {f's{i}.cpp': f'namespace {{\nint helper{i}() {{ return {i}; }}\n}}\nint f{i}() {{ return helper{i}(); }}\n'
                 for i in range(7)}
        files['lit.cpp'] = 'using namespace std::chrono_literals;\nauto lit() { return 5; }\n'
        self.assertEqual([len(b) for b in batches(files, size=3)], [3, 3, 2])


class Check(unittest.TestCase):
    def run_check(self, root, listed):
        err = io.StringIO()
        with contextlib.redirect_stderr(err):
            status = unity_batches.main(['--check', listed, '-I' + root])
        return status, err.getvalue()

    def test_an_edit_that_makes_a_unit_unsafe_fails_and_asks_for_new_units(self):
        with tempfile.TemporaryDirectory() as root:
            write(root, {'a.cpp': HELPER + 'int a() { return helper(1); }\n', 'b.cpp': 'int b() { return 2; }\n'})
            sources = [os.path.join(root, 'a.cpp'), os.path.join(root, 'b.cpp')]
            listed = os.path.join(root, 'batches.txt')
            with open(listed, 'w', encoding='utf-8') as f:
                f.write('|'.join(sources) + '\n')
            os.utime(listed, (1, 1))
            self.assertEqual(self.run_check(root, listed), (0, ''))
            self.assertEqual(os.stat(listed).st_mtime, 1)

            write(root, {'b.cpp': 'int helper(long);\nint b() { return helper(2); }\n'})
            status, message = self.run_check(root, listed)
            self.assertEqual(status, 1)
            self.assertIn('meet in helper', message)
            self.assertGreater(os.stat(listed).st_mtime, 1)  # the next build configures again


if __name__ == '__main__':
    unittest.main()
