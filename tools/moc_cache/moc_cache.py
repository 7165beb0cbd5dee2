#!/usr/bin/env python3
"""Runs Qt's moc through a cache, so a clone in another folder reuses the
output that any checkout of the same sources made before.

moc parses every header a class's header includes (a few hundred of Qt's),
which costs about two seconds of CPU a header here; a clean build of the
library runs it about 250 times. The compiler cache serves the compiles that
follow, but not moc itself.

A result is filed under its key: moc's version, its options with the
checkout's and the build folder's paths taken out, and the header's own
bytes. Under one key lie one or more records, each naming every file that
moc read (from its dependency list) with what that file was when moc ran:
its content's hash for the project's own files, its size and time for the
system's. A record is used only when every one of those files is still as it
was; otherwise moc runs and its result is added.

Called by the build as moc would be. Set MIQVERA_MOC_CACHE_DISABLE=1 to run
moc directly.

The C++ standard library's folders, named by the build in
MIQVERA_MOC_SKIP_INCLUDES, are left out of moc's include path whether or not
the cache serves: no class moc must read is declared there, moc passes over an
include it cannot find, and those headers were three fifths of its time.
"""
import hashlib
import json
import os
import sys
import time

MOC = os.environ.get("MIQVERA_MOC_REAL", "")
SOURCE_DIR = os.environ.get("MIQVERA_MOC_SOURCE_DIR", "")
BINARY_DIR = os.environ.get("MIQVERA_MOC_BINARY_DIR", "")
RECORDS_PER_KEY = 8
FORMAT = "1"
# Files not used for this long are removed, now and then, after a miss.
KEEP_UNUSED_SECONDS = 30 * 24 * 3600
PRUNE_ONE_MISS_IN = 64


def cache_dir():
    explicit = os.environ.get("MIQVERA_MOC_CACHE_DIR")
    if explicit:
        return explicit
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "miqvera-moc")


def without_skipped_includes(args):
    skipped = {os.path.normpath(d) for d in os.environ.get("MIQVERA_MOC_SKIP_INCLUDES", "").split(";") if d}
    if not skipped:
        return args
    kept = []
    i = 0
    while i < len(args):
        a = args[i]
        if a == "-I" and i + 1 < len(args):
            if os.path.normpath(args[i + 1]) not in skipped:
                kept += [a, args[i + 1]]
            i += 2
            continue
        if not (a.startswith("-I") and os.path.normpath(a[2:]) in skipped):
            kept.append(a)
        i += 1
    return kept


def run_moc(args):
    import subprocess  # only on a miss: a hit starts faster without it

    return subprocess.call([MOC] + args)


class Paths:
    """Swaps the checkout's and the build folder's absolute paths for marks."""

    def __init__(self):
        # The build folder usually lies inside the checkout: swap the longer first.
        self.pairs = sorted(
            [(p.rstrip("/") + "/", mark) for p, mark in ((BINARY_DIR, "@B@/"), (SOURCE_DIR, "@S@/")) if p],
            key=lambda pair: -len(pair[0]))

    def relative(self, text):
        for path, mark in self.pairs:
            text = text.replace(path, mark)
        return text

    def absolute(self, text):
        for path, mark in self.pairs:
            text = text.replace(mark, path)
        return text

    def own(self, path):
        return any(path.startswith(p) for p, _ in self.pairs)


def digest(data):
    return hashlib.sha256(data).hexdigest()


def file_state(path, paths):
    """What a file is now: its bytes' hash for our files, size and time for the system's."""
    try:
        if paths.own(path):
            with open(path, "rb") as f:
                return "h:" + digest(f.read())
        st = os.stat(path)
        return "s:%d:%d" % (st.st_size, st.st_mtime_ns)
    except OSError:
        return "missing"


def parse_options(args):
    """The output, dependency file and input of one moc call, or None when it is not a plain run."""
    output = None
    dep_file = None
    wants_dep_file = False
    wants_json = False
    inputs = []
    i = 0
    while i < len(args):
        a = args[i]
        if a == "-o":
            output = args[i + 1] if i + 1 < len(args) else None
            i += 2
            continue
        if a.startswith("-o") and len(a) > 2:
            output = a[2:]
        elif a == "--output-dep-file":
            wants_dep_file = True
        elif a.startswith("--dep-file-path"):
            dep_file = a.split("=", 1)[1] if "=" in a else None
            if dep_file is None:
                return None
        elif a == "--output-json":
            wants_json = True
        elif a in ("--include", "-I", "-D", "-U", "-M", "-b", "-f", "--dep-file-rule-name"):
            i += 2
            continue
        elif a.startswith("@") or a in ("-h", "--help", "-v", "--version", "-E", "--collect-json"):
            return None
        elif not a.startswith("-"):
            inputs.append(a)
        i += 1
    if output is None or len(inputs) != 1:
        return None
    if wants_dep_file and dep_file is None:
        dep_file = output + ".d"
    return {
        "output": output,
        "dep_file": dep_file if wants_dep_file else None,
        "json": output + ".json" if wants_json else None,
        "input": inputs[0],
    }


def included_files(args):
    """Files named by --include (the compiler's predefined macros) are part of the key."""
    names = []
    for i, a in enumerate(args):
        if a == "--include" and i + 1 < len(args):
            names.append(args[i + 1])
    return names


def read_dependencies(dep_file):
    with open(dep_file, "r", encoding="utf-8", errors="surrogateescape") as f:
        text = f.read().replace("\\\n", " ")
    _, _, rest = text.partition(": ")
    deps = []
    token = ""
    i = 0
    while i < len(rest):
        c = rest[i]
        if c == "\\" and i + 1 < len(rest) and rest[i + 1] == " ":
            token += " "
            i += 2
            continue
        if c.isspace():
            if token:
                deps.append(token)
            token = ""
        else:
            token += c
        i += 1
    if token:
        deps.append(token)
    return deps


def write_atomically(path, data):
    import tempfile

    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".moc-cache-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temp, path)
    except BaseException:
        try:
            os.unlink(temp)
        except OSError:
            pass
        raise


def moc_identity():
    st = os.stat(MOC)
    return "%s:%d:%d" % (os.path.realpath(MOC), st.st_size, st.st_mtime_ns)


def key_of(args, options, paths):
    h = hashlib.sha256()
    h.update(FORMAT.encode())
    h.update(moc_identity().encode())
    for a in args:
        h.update(b"\0" + paths.relative(a).encode("utf-8", "surrogateescape"))
    with open(options["input"], "rb") as f:
        h.update(b"\0input\0" + f.read())
    for name in included_files(args):
        with open(name, "rb") as f:
            h.update(b"\0include\0" + f.read())
    return h.hexdigest()


def load_records(path):
    try:
        with open(path, "r", encoding="utf-8") as f:
            records = json.load(f)
        return records if isinstance(records, list) else []
    except (OSError, ValueError):
        return []


def mark_used(path):
    try:
        os.utime(path)
    except OSError:
        pass


def prune(root):
    """Removes what no build used for a month, so the cache does not grow without end."""
    oldest = time.time() - KEEP_UNUSED_SECONDS
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            try:
                if os.stat(path).st_mtime < oldest:
                    os.unlink(path)
            except OSError:
                pass


def restore(record, options, paths, blobs):
    outputs = {"output": options["output"], "json": options["json"], "dep_file": options["dep_file"]}
    for kind, target in outputs.items():
        if target is None:
            continue
        blob = record["outputs"].get(kind)
        if blob is None:
            return False
        blob_path = os.path.join(blobs, blob)
        with open(blob_path, "rb") as f:
            data = f.read()
        mark_used(blob_path)
        if kind == "dep_file":
            data = paths.absolute(data.decode("utf-8", "surrogateescape")).encode("utf-8", "surrogateescape")
        write_atomically(target, data)
    return True


def matches(record, paths):
    for dep, state in record["deps"]:
        if file_state(paths.absolute(dep), paths) != state:
            return False
    return True


def main():
    args = without_skipped_includes(sys.argv[1:])
    if not MOC or os.environ.get("MIQVERA_MOC_CACHE_DISABLE") == "1":
        return run_moc(args) if MOC else 2
    options = parse_options(args)
    if options is None or options["dep_file"] is None:
        return run_moc(args)
    paths = Paths()
    root = cache_dir()
    blobs = os.path.join(root, "blobs")
    try:
        key = key_of(args, options, paths)
        index = os.path.join(root, "keys", key[:2], key + ".json")
        records = load_records(index)
        for record in records:
            try:
                if matches(record, paths) and restore(record, options, paths, blobs):
                    mark_used(index)
                    return 0
            except (OSError, KeyError, TypeError, ValueError):
                continue
    except OSError:
        return run_moc(args)

    result = run_moc(args)
    if result != 0:
        return result
    try:
        deps = read_dependencies(options["dep_file"])
        record = {"deps": [[paths.relative(d), file_state(d, paths)] for d in deps], "outputs": {}}
        for kind in ("output", "json", "dep_file"):
            target = options[kind]
            if target is None:
                continue
            with open(target, "rb") as f:
                data = f.read()
            if kind == "dep_file":
                data = paths.relative(data.decode("utf-8", "surrogateescape")).encode("utf-8", "surrogateescape")
            name = digest(data)
            blob = os.path.join(blobs, name[:2], name)
            if os.path.exists(blob):
                mark_used(blob)
            else:
                write_atomically(blob, data)
            record["outputs"][kind] = os.path.join(name[:2], name)
        records = [r for r in load_records(index) if r.get("deps") != record["deps"]]
        records = ([record] + records)[:RECORDS_PER_KEY]
        write_atomically(index, json.dumps(records).encode())
        if int.from_bytes(os.urandom(2), "little") % PRUNE_ONE_MISS_IN == 0:
            prune(root)
    except (OSError, ValueError):
        # The cache is only an aid: moc's own result stands.
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
