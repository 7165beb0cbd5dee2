#!/usr/bin/env python3
"""The moc cache's cases, run against a stand-in moc that counts its runs."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "moc_cache.py")

# Writes what moc writes (the output, its JSON, its dependency list naming the
# header and what the header includes), and counts each run.
FAKE_MOC = r'''#!/usr/bin/env python3
import os, re, sys
args = sys.argv[1:]
out = args[args.index("-o") + 1]
header = [a for a in args if not a.startswith("-") and a != out and not a.endswith("predefs.h")][-1]
with open(os.environ["FAKE_MOC_RUNS"], "a") as f:
    f.write(" ".join(a for a in args if a.startswith("-I")) + "\n")
text = open(header).read()
if "BROKEN" in text:
    sys.exit(1)
deps = [header] + [os.path.join(os.path.dirname(header), m) for m in re.findall(r'#include "([^"]+)"', text)]
body = "// moc of " + os.path.basename(header) + "\n" + "".join(open(d).read() for d in deps)
open(out, "w").write(body)
open(out + ".json", "w").write('{"inputFile": "%s"}' % os.path.basename(header))
esc = lambda path: path.replace(" ", "\\ ")
open(out + ".d", "w").write(esc(out) + ": " + " \\\n  ".join(esc(d) for d in deps) + "\n")
'''


class MocCacheTest(unittest.TestCase):
    def setUp(self):
        self.root = tempfile.mkdtemp(prefix="moc-cache-test-")
        self.moc = os.path.join(self.root, "moc")
        with open(self.moc, "w") as f:
            f.write(FAKE_MOC)
        os.chmod(self.moc, 0o755)
        self.runs = os.path.join(self.root, "runs")
        self.cache = os.path.join(self.root, "cache")

    def tearDown(self):
        shutil.rmtree(self.root)

    def checkout(self, name, header_text='#include "base.h"\nclass A { Q_OBJECT };\n', base_text="class Base {};\n"):
        source = os.path.join(self.root, name)
        os.makedirs(os.path.join(source, "lib"))
        os.makedirs(os.path.join(source, "build", "gen"))
        with open(os.path.join(source, "lib", "a.h"), "w") as f:
            f.write(header_text)
        with open(os.path.join(source, "lib", "base.h"), "w") as f:
            f.write(base_text)
        with open(os.path.join(source, "build", "moc_predefs.h"), "w") as f:
            f.write("#define __GNUC__ 12\n")
        return source

    def moc_in(self, source, extra_env=None, includes=()):
        build = os.path.join(source, "build")
        env = dict(os.environ, MIQVERA_MOC_REAL=self.moc, MIQVERA_MOC_SOURCE_DIR=source,
                   MIQVERA_MOC_BINARY_DIR=build, MIQVERA_MOC_CACHE_DIR=self.cache, FAKE_MOC_RUNS=self.runs)
        env.pop("MIQVERA_MOC_CACHE_DISABLE", None)
        env.pop("MIQVERA_MOC_SKIP_INCLUDES", None)
        env.update(extra_env or {})
        out = os.path.join(build, "gen", "moc_a.cpp")
        args = ["-I" + os.path.join(source, "lib"), *includes, "--include", os.path.join(build, "moc_predefs.h"),
                "--output-json", "-o", out, "--output-dep-file", os.path.join(source, "lib", "a.h")]
        code = subprocess.call([sys.executable, SCRIPT] + args, env=env)
        return code, out

    def moc_runs(self):
        if not os.path.exists(self.runs):
            return 0
        with open(self.runs) as f:
            return len(f.readlines())

    def test_the_standard_library_folders_named_to_skip_never_reach_moc(self):
        source = self.checkout("skipping")
        includes = ["-I/usr/include/c++/12", "-I", "/usr/include/c++/12/backward/", "-I/usr/include"]
        skip = {"MIQVERA_MOC_SKIP_INCLUDES": "/usr/include/c++/12;/usr/include/c++/12/backward"}
        for name, extra in (("cached", skip), ("direct", dict(skip, MIQVERA_MOC_CACHE_DISABLE="1"))):
            with self.subTest(name):
                os.remove(self.runs) if os.path.exists(self.runs) else None
                shutil.rmtree(self.cache, ignore_errors=True)
                self.assertEqual(self.moc_in(source, extra, includes)[0], 0)
                self.assertEqual(self.read(self.runs).split(),
                                 ["-I" + os.path.join(source, "lib"), "-I/usr/include"])

    @staticmethod
    def read(path):
        with open(path) as f:
            return f.read()

    def test_a_clone_elsewhere_takes_the_output_without_running_moc(self):
        first = self.checkout("first")
        code, out = self.moc_in(first)
        self.assertEqual((code, self.moc_runs()), (0, 1))
        clone = self.checkout("elsewhere")
        code, cloned = self.moc_in(clone)
        self.assertEqual((code, self.moc_runs()), (0, 1))
        self.assertEqual(self.read(cloned), self.read(out))
        self.assertEqual(self.read(cloned + ".json"), self.read(out + ".json"))
        # The dependency list names the clone's own files, as moc would have.
        deps = self.read(cloned + ".d")
        self.assertIn(os.path.join(clone, "lib", "base.h"), deps)
        self.assertNotIn(first, deps)

    def test_a_change_in_the_header_or_in_what_it_includes_runs_moc_again(self):
        cases = [
            ("the header", dict(header_text='#include "base.h"\nclass A { Q_OBJECT int x; };\n')),
            ("an included file", dict(base_text="class Base { int y; };\n")),
        ]
        for name, changed in cases:
            with self.subTest(name):
                self.moc_in(self.checkout(name + "-before"))
                before = self.moc_runs()
                code, out = self.moc_in(self.checkout(name + "-after", **changed))
                self.assertEqual((code, self.moc_runs()), (0, before + 1))
                self.assertIn(changed.get("base_text", changed.get("header_text")), self.read(out))

    def test_a_failing_moc_is_reported_and_not_kept(self):
        broken = self.checkout("broken", header_text="BROKEN\n")
        self.assertNotEqual(self.moc_in(broken)[0], 0)
        self.assertNotEqual(self.moc_in(broken)[0], 0)
        self.assertEqual(self.moc_runs(), 2)

    def test_a_damaged_cache_only_costs_a_run_of_moc(self):
        first = self.checkout("first")
        self.moc_in(first)
        for folder, _, names in os.walk(self.cache):
            for name in names:
                with open(os.path.join(folder, name), "w") as f:
                    f.write("{not json")
        code, out = self.moc_in(self.checkout("second"))
        self.assertEqual((code, self.moc_runs()), (0, 2))
        self.assertIn("class Base", self.read(out))


if __name__ == "__main__":
    unittest.main()
