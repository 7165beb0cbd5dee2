#!/usr/bin/env python3
"""Writes the third-party notices of what the build ships, and checks it.

make_notices.py --manifest notices.json --checkout DIR --assets ASSET_ROOT
                --binary FILE [--binary FILE ...] [--out FILE]

Reads the manifest (tools/notices/notices.json), walks the asset folder and
reads the libraries the shipped programs link (their NEEDED entries). Fails,
naming what is wrong, when:
- a shipped file is covered by no entry and is not Miqvera's own;
- a linked library is covered by no entry;
- an entry covers nothing that ships (the notices would claim too much);
- an entry's licence, or its npm package's, is one the application cannot be
  shipped under (GPL or AGPL without a linking exception, non-commercial);
- a licence text cannot be found.
Without --out it only checks. With it the notices are written (only when
their text changed, so the file's time says when they last changed).
"""

import argparse
import fnmatch
import glob
import json
import os
import re
import subprocess
import sys

RULE = "=" * 72
PART_MARK = "### "


class NoticeError(Exception):
    pass


def forbidden_term(term):
    term = term.strip().strip("()")
    if "WITH" in term:
        return False  # a linking exception (GCC-exception-3.1, Classpath, ...)
    if re.match(r"^A?GPL-", term):
        return True
    return bool(re.search(r"(^|-)NC(-|$)|NonCommercial", term, re.IGNORECASE))


def licence_allowed(expression):
    """Whether some alternative of an SPDX expression can be shipped."""
    for alternative in re.split(r"\s+OR\s+", expression):
        if not any(forbidden_term(term) for term in re.split(r"\s+AND\s+", alternative)):
            return True
    return False


def read_text(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read().strip()


class Sources:
    def __init__(self, checkout, assets):
        self.checkout = checkout
        self.assets = assets

    def path(self, spec):
        if spec.startswith("checkout:"):
            return os.path.join(self.checkout, spec[len("checkout:"):])
        if spec.startswith("asset:"):
            return os.path.join(self.assets, spec[len("asset:"):])
        if os.path.isabs(spec):
            found = sorted(glob.glob(spec))
            if found:
                return found[0]
        return os.path.join(self.checkout, spec)


def shipped_files(assets):
    files = []
    for folder, _, names in os.walk(assets):
        for name in names:
            files.append(os.path.relpath(os.path.join(folder, name), assets).replace(os.sep, "/"))
    return sorted(files)


def needed_libraries(binaries):
    ours = {os.path.basename(b) for b in binaries}
    needed = set()
    for binary in binaries:
        out = subprocess.run(["readelf", "-d", binary], check=True, capture_output=True, text=True).stdout
        needed.update(re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", out))
    return sorted(needed - ours)


def library_paths(sonames):
    cache = subprocess.run(["ldconfig", "-p"], check=True, capture_output=True, text=True).stdout
    paths = {}
    for line in cache.splitlines():
        match = re.match(r"\s*(\S+) \(([^)]*)\) => (\S+)", line)
        if match and match.group(1) in sonames and "x86-64" in match.group(2):
            paths.setdefault(match.group(1), match.group(3))
    return paths


def debian_packages(paths):
    """The Debian package (name, version) that holds each path."""
    if not paths:
        return {}
    wanted = {}
    for path in paths:
        real = os.path.realpath(path)
        wanted[path] = {real, "/usr" + real if not real.startswith("/usr/") else real[4:]}
    queries = sorted({p for both in wanted.values() for p in both})
    out = subprocess.run(["dpkg", "-S"] + queries, capture_output=True, text=True).stdout
    owners = {}
    for line in out.splitlines():
        package, _, owned = line.partition(": ")
        owners[owned.strip()] = package.split(":")[0].split(", ")[0]
    found = {}
    for path, candidates in wanted.items():
        for candidate in candidates:
            if candidate in owners:
                found[path] = owners[candidate]
                break
    return found


def package_versions(packages):
    if not packages:
        return {}
    out = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Version}\n"] + sorted(packages),
                         capture_output=True, text=True).stdout
    return dict(line.split(" ", 1) for line in out.splitlines() if " " in line)


def debian_copyright(package):
    path = f"/usr/share/doc/{package}/copyright"
    if not os.path.isfile(path):
        raise NoticeError(f"{package} has no copyright file ({path})")
    return read_text(path)


def npm_package(sources, entry):
    folder = sources.path("checkout:" + entry["package"])
    with open(os.path.join(folder, "package.json"), encoding="utf-8") as f:
        meta = json.load(f)
    licences = sorted(
        name for name in os.listdir(folder) if re.match(r"(LICEN[CS]E|COPYING|OFL)", name, re.IGNORECASE))
    if not licences:
        raise NoticeError(f"{entry['name']}: {entry['package']} holds no licence file")
    repository = meta.get("repository")
    repository = repository.get("url", "") if isinstance(repository, dict) else (repository or "")
    source = meta.get("homepage") or repository
    return {
        "version": f"{meta.get('version', '')} (npm package {meta.get('name', '')})",
        "licence": meta.get("license", ""),
        "text": "\n\n".join(read_text(os.path.join(folder, name)) for name in licences),
        "source": source,
    }


def build(manifest, sources, binaries):
    problems = []
    files = shipped_files(sources.assets)
    own = manifest.get("own", [])
    covered = {f for f in files if any(fnmatch.fnmatchcase(f, p) for p in own)}

    sonames = needed_libraries(binaries)
    paths = library_paths(set(sonames))
    packages = debian_packages(list(paths.values()))
    linked = set()
    versions = package_versions(set(packages.values())
                                | {e["debianPackage"] for e in manifest["entries"] if "debianPackage" in e})

    parts = []
    texts_seen = {}
    common_licences = []
    for entry in manifest["entries"]:
        name = entry["name"]
        part = {"name": name, "kind": entry["kind"], "changes": entry.get("changes", "")}
        licence = entry.get("licence", "")
        text = ""
        source = entry.get("source", "")
        version = entry.get("version", "")
        if "package" in entry:
            package = npm_package(sources, entry)
            if not licence_allowed(package["licence"]):
                problems.append(f"{name}: its package's licence {package['licence']} cannot be shipped")
            licence = licence or package["licence"]
            text = package["text"]
            source = source or package["source"]
            version = version or package["version"]
        if "licenceFile" in entry:
            path = sources.path(entry["licenceFile"])
            if not os.path.isfile(path):
                raise NoticeError(f"{name}: no licence text at {entry['licenceFile']}")
            text = read_text(path)
        if "changesFile" in entry:
            part["changes"] = read_text(sources.path(entry["changesFile"]))

        covers = []
        if "ships" in entry:
            matched = [f for f in files if any(fnmatch.fnmatchcase(f, p) for p in entry["ships"])]
            if not matched:
                problems.append(f"{name}: covers nothing the build ships ({', '.join(entry['ships'])})")
            covered.update(matched)
            covers.append(f"{len(matched)} shipped file(s): " + ", ".join(entry["ships"]))
        if "sonames" in entry:
            matched = [s for s in sonames if any(fnmatch.fnmatchcase(s, p) for p in entry["sonames"])]
            if not matched:
                problems.append(f"{name}: no shipped program links {', '.join(entry['sonames'])}")
            linked.update(matched)
            owning = sorted({packages[paths[s]] for s in matched if s in paths and paths[s] in packages})
            covers.append("linked: " + ", ".join(matched))
            if owning:
                version = version or "; ".join(f"{p} {versions.get(p, '')}" for p in owning)
                # Packages of one source share one copyright file: each text once.
                text = "\n\n".join(dict.fromkeys(debian_copyright(p) for p in owning))
        if "debianPackage" in entry:
            version = version or f"{entry['debianPackage']} {versions.get(entry['debianPackage'], '')}"
            text = debian_copyright(entry["debianPackage"])
            covers.append("compiled into the application")
        if entry.get("text"):
            text = entry["text"] + ("\n\n" + text if text else "")
        if entry.get("licenceNote"):
            text = entry["licenceNote"] + "\n\n" + text
        if not licence:
            problems.append(f"{name}: names no licence")
        elif not licence_allowed(licence):
            problems.append(f"{name}: its licence {licence} cannot be shipped")
        if not text:
            problems.append(f"{name}: no licence text")
        for referenced in re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])", text):
            if referenced not in common_licences and os.path.isfile(f"/usr/share/common-licenses/{referenced}"):
                common_licences.append(referenced)
        if text in texts_seen:
            text = f"The same licence text as for {texts_seen[text]} above."
        else:
            texts_seen[text] = name
        part.update(licence=licence, text=text, source=source, version=version, covers="; ".join(covers))
        parts.append(part)

    for f in files:
        if f not in covered:
            problems.append(f"{f} ships without a notice entry")
    for s in sonames:
        if s not in linked:
            problems.append(f"{s} is linked without a notice entry")
    if problems:
        raise NoticeError("\n".join(problems))

    lines = [
        "Third-party notices for Miqvera",
        "",
        # One line a paragraph: the About page wraps it to its width.
        "Miqvera's own work is (c) Miqvera. Besides it, Miqvera ships the fonts, icons, data and libraries "
        "below, each by its own authors and under its own licence, which Miqvera's licence does not replace. "
        "Each part names what it covers, where it comes from, its licence and, where the licence asks, what "
        "was changed. These notices are made by the build from what it ships.",
    ]
    for part in parts:
        lines += ["", RULE, PART_MARK + part["name"], f"Kind: {part['kind']}"]
        if part["version"]:
            lines.append(f"Version: {part['version']}")
        lines.append(f"Licence: {part['licence']}")
        if part["source"]:
            lines.append(f"Source: {part['source']}")
        if part["covers"]:
            lines.append(f"Covers: {part['covers']}")
        if part["changes"]:
            lines += ["", "Changes:", part["changes"]]
        lines += ["", part["text"]]
    for referenced in common_licences:
        lines += ["", RULE, PART_MARK + f"Licence text: {referenced}",
                  f"Licence: {referenced} (/usr/share/common-licenses/{referenced})", "",
                  read_text(f"/usr/share/common-licenses/{referenced}")]
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--checkout", required=True)
    parser.add_argument("--assets", required=True)
    parser.add_argument("--binary", action="append", default=[])
    parser.add_argument("--out")
    args = parser.parse_args()
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    sources = Sources(os.path.abspath(args.checkout), os.path.abspath(args.assets))
    try:
        notices = build(manifest, sources, args.binary)
    except (NoticeError, OSError, subprocess.CalledProcessError) as error:
        print(f"third-party notices: {error}", file=sys.stderr)
        return 1
    if args.out:
        old = None
        if os.path.isfile(args.out):
            with open(args.out, encoding="utf-8") as f:
                old = f.read()
        if old != notices:
            os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
            with open(args.out, "w", encoding="utf-8") as f:
                f.write(notices)
    return 0


if __name__ == "__main__":
    sys.exit(main())
