#!/usr/bin/env python3
"""Sorts handwritten sources into batches that compile as one translation unit.

A batch reads as one file to the compiler, so a helper one source keeps to
itself (in an anonymous namespace, `static`, a file-scope alias or a macro)
becomes visible to the sources after it. This reads each source's file-local
names and every identifier it can see (its own text and the project's
headers it includes), and puts sources together, in their given order, only
where neither declares a name the other can see. A source with a
using-directive or a file-local operator, or one naming a helper that
templates find by argument-dependent lookup, stays alone.

Usage:
  unity_batches.py <batch size> -I<dir>... <source>...
      prints one batch a line, its sources separated by '|';
  unity_batches.py --check <batches file> -I<dir>...
      fails, and touches the file, when an edit has made a batch unsafe.
"""
import os
import re
import sys

KEYWORDS = {"if", "for", "while", "switch", "return", "catch", "sizeof", "decltype", "alignof", "static_assert",
            "const", "constexpr", "noexcept", "override", "final", "default", "delete", "mutable", "operator",
            "typename", "template"}


def strip_comments_and_strings(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'R"(\w*)\(.*?\)\1"', '""', text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(?:\\.|[^'\\\n])*'", "''", text)
    return text


def top_level(block):
    """The text of a block without anything inside its nested braces."""
    out, depth = [], 0
    for ch in block:
        if ch == "{":
            depth += 1
            out.append(";")
        elif ch == "}":
            depth -= 1
        elif depth == 0:
            out.append(ch)
    return "".join(out)


def anonymous_blocks(text):
    for match in re.finditer(r"\bnamespace\s*\{", text):
        depth, end = 1, match.end()
        while depth and end < len(text):
            if text[end] == "{":
                depth += 1
            elif text[end] == "}":
                depth -= 1
            end += 1
        yield text[match.end():end - 1]


DECLARED = [
    re.compile(r"\b(?:struct|class|union|enum(?:\s+class)?|using|concept)\s+(\w+)"),
    re.compile(r"(\w+)\s*(?:<[^;=]*>)?\s*\([^;]*?\)\s*(?:const|noexcept|->[^;]*?)?\s*;"),
    re.compile(r"(\w+)\s*(?:\[[^\]]*\])?\s*(?:=|;)"),
]


def declared_names(top):
    """What a namespace's top level declares. The patterns also meet the value
    of an initializer (`= QStringLiteral("x");`, `= false;`), which declares
    nothing: taken for a name, it would keep apart sources that could share."""
    names = set()
    for pattern in DECLARED:
        for match in pattern.finditer(top):
            if not top[:match.start(1)].rstrip().endswith("="):
                names.add(match.group(1))
    return names


def local_names(text):
    text = strip_comments_and_strings(text)
    names = set(re.findall(r"^\s*#\s*define\s+(\w+)", text, re.M))
    for block in anonymous_blocks(text):
        names |= declared_names(top_level(block))
    # Aliases and constants at file scope outside any namespace are the
    # file's own as well.
    names.update(re.findall(r"^using\s+(\w+)\s*=", text, re.M))
    names.update(re.findall(r"^(?:static\s+)?(?:inline\s+)?(?:constexpr|const)\s+[\w:<>, ]+?\s(\w+)\s*[=\{\[]",
                            text, re.M))
    for match in re.finditer(r"^static\s+(?:inline\s+|constexpr\s+|const\s+)*[\w:<>,&\* ]+?\b(\w+)\s*[\(=\[;{]",
                             text, re.M):
        names.add(match.group(1))
    # One-letter names are template parameters, which do not meet.
    return {name for name in names if name not in KEYWORDS and len(name) > 1 and not name.isdigit()}


IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
# Names the standard library and Qt look up at instantiation (argument-dependent
# lookup): a file-local one could change what a later source's template calls.
LOOKED_UP_BY_TEMPLATES = {"swap", "begin", "end", "size", "data", "get", "hash", "qHash", "qSwap"}


def stays_alone(text):
    """Whether a source could change what another source in its unit means."""
    # A using-directive reaches every later source. Only the standard's
    # literal operators are left in: they take number literals alone.
    for match in re.finditer(r"^using\s+namespace\s+([\w:]+)\s*;", text, re.M):
        if match.group(1) not in ("std::chrono_literals", "std::literals", "Qt::StringLiterals", "Qt::Literals"):
            return True
    # A file-local operator is found by argument-dependent lookup anywhere.
    for block in anonymous_blocks(text):
        if re.search(r"\boperator\b", block):
            return True
    if re.search(r"^static\b[^;{]*\boperator\b", text, re.M):
        return True
    return False


class Sources:
    """What a source brings into a unit: the file-local names it declares, and
    every identifier it can see (its own and those of the project's headers it
    includes, however deeply)."""

    def __init__(self, include_dirs):
        self.include_dirs = include_dirs
        self.header_tokens = {}

    def resolve(self, name, from_dir):
        for folder in [from_dir] + self.include_dirs:
            path = os.path.normpath(os.path.join(folder, name))
            if os.path.isfile(path):
                return path
        return None  # a generated or system header: its text is not ours to read

    def reach(self, path, text, seen):
        tokens = set(IDENTIFIER.findall(strip_comments_and_strings(text)))
        for name in INCLUDE.findall(text):
            header = self.resolve(name, os.path.dirname(path))
            if header is None or header in seen:
                continue
            seen.add(header)
            if header not in self.header_tokens:
                with open(header, encoding="utf-8") as file:
                    self.header_tokens[header] = self.reach(header, file.read(), {header})
            tokens |= self.header_tokens[header]
        return tokens

    def facts(self, source):
        """(declared, visible) names, or None for a source that must compile alone."""
        text = read_source(source)
        names = local_names(text)
        if stays_alone(text) or names & LOOKED_UP_BY_TEMPLATES:
            return None
        return names, self.reach(source, text, {source})


def read_source(path):
    with open(path, encoding="utf-8") as file:
        return file.read()


def plan(sources, size, reader):
    """Batches in the sources' order: a source joins the first batch where
    neither side declares a file-local name the other can see, so no lookup in
    either finds the other's helpers."""
    batches = []  # (sources, names they declare or None for alone, names they see)
    for source in sources:
        facts = reader.facts(source)
        if facts is None:
            batches.append(([source], None, None))
            continue
        names, seen = facts
        for members, declared, visible in batches:
            if declared is None or len(members) >= size or names & visible or declared & seen:
                continue
            members.append(source)
            declared |= names
            visible |= seen
            break
        else:
            batches.append(([source], set(names), set(seen)))
    return [members for members, _, _ in batches]


def conflicts(members, reader):
    """Why the sources of one batch may no longer share a unit (empty if they may)."""
    problems = []
    known = []
    for source in members:
        facts = reader.facts(source)
        if facts is None:
            problems.append(f"{source} must compile alone")
        else:
            known.append((source, *facts))
    for i, (first, names_a, seen_a) in enumerate(known):
        for second, names_b, seen_b in known[i + 1:]:
            meet = (names_a & seen_b) | (names_b & seen_a)
            if meet:
                problems.append(f"{first} and {second} meet in {', '.join(sorted(meet))}")
    return problems


def main(args):
    check = None
    if args[0] == "--check":
        check, args = args[1], args[2:]
    else:
        size, args = int(args[0]), args[1:]
    reader = Sources([arg[2:] for arg in args if arg.startswith("-I")])
    sources = [arg for arg in args if not arg.startswith("-I")]
    if check is None:
        for members in plan(sources, size, reader):
            print("|".join(members))
        return 0
    # A unit is planned when the build is configured; an edit since then may
    # have given a source a name its unit's other sources see.
    problems = []
    for line in read_source(check).splitlines():
        members = line.split("|")
        if len(members) > 1:
            problems += conflicts(members, reader)
    if problems:
        print("Sources compiled as one unit no longer may be:", *problems, sep="\n  ", file=sys.stderr)
        print("The build configures its units again on the next run.", file=sys.stderr)
        os.utime(check)  # the configure step depends on this file
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
