#!/usr/bin/env python3
"""Writes the third-party notices of what the build ships, and checks it.

make_notices.py --manifest notices.json --checkout DIR --assets ASSET_ROOT
                [--product app|host] [--binary FILE ...]
                [--link-map FILE ... --own-tree DIR] [--pe FILE ...] [--out FILE]

Reads the manifest (tools/notices/notices.json), walks the asset folder and
reads the libraries the shipped programs link: an ELF program's NEEDED
entries (--binary); for a program linked statically, the archive members and
start-up objects its linker map says went into it (--link-map; what lies under
--own-tree is Miqvera's own), and the DLLs a Windows program imports (--pe).
For the application the manifest's "reached" names what the programs load
only through others: the QML modules the views import (and those they depend
on), the Qt and GStreamer plugins, and every library any of them loads. Each
Debian package reached so is covered by an entry's "debianPackages" or
"sonames", or gets a part of its own from "indirect", which names its licence.
Only the entries of the product being shipped (--product; an entry's
"products", "app" when it names none) are read. Fails, naming what is wrong,
when:
- a shipped file is covered by no entry and is not Miqvera's own;
- a linked library, a library or plugin reached through others, a statically
  linked archive or an imported DLL that is not part of Windows itself is
  covered by no entry;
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


def static_parts(link_maps, own_trees):
    """The archives and objects from outside the build tree that a linker map
    says went into a program: each archive whose members were included, and
    each start-up object loaded."""
    parts = set()
    owns = [os.path.realpath(tree) + os.sep for tree in own_trees]

    def outside(path):
        real = os.path.realpath(path)
        return os.path.isabs(path) and not any(real.startswith(own) for own in owns)

    for link_map in link_maps:
        with open(link_map, encoding="utf-8", errors="replace") as f:
            text = f.read()
        included, _, rest = text.partition("\nMemory Configuration")
        for archive in re.findall(r"^(\S+\.a)\([^)]*\)\s*$", included, re.MULTILINE):
            if outside(archive):
                parts.add(os.path.realpath(archive))
        for loaded in re.findall(r"^LOAD (\S+\.o(?:bj)?)\s*$", rest, re.MULTILINE):
            if outside(loaded):
                parts.add(os.path.realpath(loaded))
    return sorted(parts)


def imported_dlls(programs):
    """The DLLs the Windows programs import, as objdump names them."""
    dlls = set()
    for program in programs:
        tool = next((t for t in ("x86_64-w64-mingw32-objdump", "objdump")
                     if subprocess.run(["which", t], capture_output=True).returncode == 0), "objdump")
        out = subprocess.run([tool, "-p", program], check=True, capture_output=True, text=True).stdout
        dlls.update(re.findall(r"DLL Name: (\S+)", out))
    return sorted(dlls, key=str.lower)


def qml_modules_imported(checkout, qml_root):
    """The plugin libraries of the QML modules the application's views
    import, and of the modules those depend on, in the installed Qt."""
    wanted = set()
    for folder, _, names in os.walk(os.path.join(checkout, "lib")):
        for name in names:
            if name.endswith(".qml"):
                with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
                    wanted.update(re.findall(r"^\s*import\s+([A-Za-z][\w.]*)", f.read(), re.MULTILINE))
    plugins = {}
    seen = set()
    while wanted:
        module = wanted.pop()
        if module in seen:
            continue
        seen.add(module)
        folder = os.path.join(qml_root, *module.split("."))
        qmldir = os.path.join(folder, "qmldir")
        if not os.path.isfile(qmldir):
            continue  # the application's own module, or one Qt keeps inside a library
        with open(qmldir, encoding="utf-8", errors="replace") as f:
            for line in f:
                words = line.split()
                if words[:1] == ["optional"]:
                    words = words[1:]
                if len(words) >= 2 and words[0] == "plugin":
                    path = os.path.join(folder, f"lib{words[1]}.so")
                    if os.path.isfile(path):
                        plugins[path] = module
                elif len(words) >= 2 and words[0] in ("depends", "import"):
                    wanted.add(words[1])
    return plugins


def qt_plugins(plugin_root, patterns):
    found = {}
    for pattern in patterns:
        for path in sorted(glob.glob(os.path.join(plugin_root, pattern))):
            found[path] = "Qt plugin " + os.path.relpath(path, plugin_root)
    return found


def gstreamer_plugins(plugin_root, names):
    found = {}
    for name in names:
        path = os.path.join(plugin_root, name)
        if os.path.isfile(path):
            found[path] = "GStreamer plugin " + name
    return found


def per_file(tool, paths, header):
    """One run of tool over all the paths: each path's part of its output."""
    if not paths:
        return {}
    out = subprocess.run(tool + sorted(paths), capture_output=True, text=True).stdout
    parts = {}
    current = None
    for line in out.splitlines():
        match = re.match(header, line)
        if match:
            current = match.group(1)
            parts[current] = []
        elif current is not None:
            parts[current].append(line)
    return {path: "\n".join(lines) for path, lines in parts.items()}


def reached_libraries(roots):
    """Every shared library the roots load, directly or through another
    (the dynamic loader's closure): path -> what it is reached through, the
    library that needs it or else the root."""
    reached = {}
    by_soname = {}
    loaded = per_file(["ldd"], list(roots), r"^(/\S+):$")
    for root in sorted(roots):
        for soname, path in re.findall(r"^\s*(\S+)\s+=>\s+(/\S+)\s+\(", loaded.get(root, ""), re.MULTILINE):
            by_soname.setdefault(soname, os.path.realpath(path))
            reached.setdefault(os.path.realpath(path), roots[root])
    needed_by = {}
    dynamic = per_file(["readelf", "-d"], list(set(reached) - set(roots)), r"^File: (\S+)$")
    for path in sorted(dynamic):
        for soname in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic[path]):
            if soname in by_soname:
                needed_by.setdefault(by_soname[soname], path)
    for path, parent in needed_by.items():
        if path in reached and parent not in roots:
            reached[path] = os.path.basename(parent)
    return reached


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


def shared_text(text, name, texts_seen, common_licences):
    """A part's licence text, or a pointer to the part above that has the
    same; the common licences it refers to are noted for the end."""
    for referenced in re.findall(r"/usr/share/common-licenses/([A-Za-z0-9.+-]*[A-Za-z0-9+])", text):
        if referenced not in common_licences and os.path.isfile(f"/usr/share/common-licenses/{referenced}"):
            common_licences.append(referenced)
    if text in texts_seen:
        return f"The same licence text as for {texts_seen[text]} above."
    texts_seen[text] = name
    return text


def first_folder(candidates):
    for candidate in candidates:
        found = sorted(glob.glob(candidate))
        if found and os.path.isdir(found[0]):
            return found[0]
    return None


def of_product(entry, product):
    return product in entry.get("products", ["app"])


def build(manifest, sources, binaries, product="app", link_maps=(), own_trees=(), pe_programs=(),
          instrumented=False):
    problems = []
    files = shipped_files(sources.assets)
    own = manifest.get("own", [])
    covered = {f for f in files if any(fnmatch.fnmatchcase(f, p) for p in own)}
    entries = [e for e in manifest["entries"] if of_product(e, product)]

    sonames = needed_libraries(binaries) if binaries else []
    paths = library_paths(set(sonames))
    statics = static_parts(link_maps, own_trees)
    packages = debian_packages(list(paths.values()) + statics)
    linked = set()
    statically_covered = set()
    dlls = imported_dlls(pe_programs)
    windows_own = manifest.get("windowsSystemDlls", [])
    dlls_covered = {d for d in dlls if any(fnmatch.fnmatchcase(d.lower(), p.lower()) for p in windows_own)}
    # What the programs reach only through others: the libraries those
    # load, the QML modules the views import, the Qt and GStreamer plugins.
    reach = manifest.get("reached") if product == "app" and binaries else None
    roots = {}
    if reach:
        roots.update({os.path.realpath(b): os.path.basename(b) for b in binaries})
        qml_root = first_folder(reach.get("qmlRoots", []))
        if qml_root:
            roots.update({path: f"QML module {module}"
                          for path, module in qml_modules_imported(sources.checkout, qml_root).items()})
        plugin_root = first_folder(reach.get("qtPluginRoots", []))
        if plugin_root:
            roots.update(qt_plugins(plugin_root, reach.get("qtPlugins", [])))
        gstreamer_root = first_folder(reach.get("gstreamerPluginRoots", []))
        if gstreamer_root:
            roots.update(gstreamer_plugins(gstreamer_root, reach.get("gstreamerPlugins", [])))
    ours = {os.path.realpath(b) for b in binaries}
    indirectly = {path: through for path, through in reached_libraries(roots).items() if path not in ours}
    indirectly.update({path: through for path, through in roots.items() if path not in ours})
    reached_packages = debian_packages(list(indirectly))
    indirect = manifest.get("indirect", {}) if reach else {}
    versions = package_versions(set(packages.values()) | set(reached_packages.values())
                                | {e["debianPackage"] for e in entries if "debianPackage" in e})

    parts = []
    texts_seen = {}
    common_licences = []
    reached_covered = set()
    for entry in entries:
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
            reached_covered.update(p for p in indirectly
                                   if any(fnmatch.fnmatchcase(os.path.basename(p), q) for q in entry["sonames"]))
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
        if "staticFrom" in entry:
            # Archives and objects linked into a program, by the Debian
            # package that holds them (the build's compiler and runtime).
            matched = [p for p in statics if packages.get(p) in entry["staticFrom"]]
            if not matched:
                problems.append(f"{name}: nothing of {', '.join(entry['staticFrom'])} is linked into a shipped program")
            statically_covered.update(matched)
            owning = sorted({packages[p] for p in matched})
            covers.append("linked statically: " + ", ".join(sorted({os.path.basename(p) for p in matched})))
            if owning:
                version = version or "; ".join(f"{p} {versions.get(p, '')}" for p in owning)
                text = "\n\n".join(dict.fromkeys(debian_copyright(p) for p in owning))
        if "dlls" in entry:
            matched = [d for d in dlls if any(fnmatch.fnmatchcase(d.lower(), p.lower()) for p in entry["dlls"])]
            if not matched:
                problems.append(f"{name}: no shipped program imports {', '.join(entry['dlls'])}")
            dlls_covered.update(matched)
            covers.append("imported: " + ", ".join(matched))
        if "debianPackages" in entry and reach:
            # Libraries and plugins of these packages, reached through others.
            matched = [p for p in indirectly
                       if any(fnmatch.fnmatchcase(reached_packages.get(p, ""), q) for q in entry["debianPackages"])]
            if matched:
                reached_covered.update(matched)
                covers.append(f"{len(matched)} librar{'y' if len(matched) == 1 else 'ies'} and plugins reached "
                              "through the programs, the QML modules they import and the plugins they load")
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
        text = shared_text(text, name, texts_seen, common_licences)
        part.update(licence=licence, text=text, source=source, version=version, covers="; ".join(covers))
        parts.append(part)

    # Each package reached only indirectly, one part each, its licence named
    # in the manifest (a copyright file names many, for parts never built).
    by_package = {}
    for path in sorted(indirectly):
        if path in reached_covered:
            continue
        package = reached_packages.get(path)
        if package is None or package not in indirect:
            if instrumented:
                continue  # see the linked libraries' check below
            problems.append(f"{os.path.basename(path)} ({package or 'no Debian package'}), reached through "
                            f"{indirectly[path]}, has no notice entry")
            continue
        by_package.setdefault(package, []).append(path)
    for package, licence in indirect.items():
        if package not in by_package:
            continue  # the libraries a library loads differ from system to system
        if not licence_allowed(licence):
            problems.append(f"{package}: its licence {licence} cannot be shipped")
        throughs = sorted({indirectly[p] for p in by_package[package]})
        text = shared_text(debian_copyright(package), package, texts_seen, common_licences)
        parts.append({"name": package, "kind": "Library (Debian package), reached through others", "changes": "",
                      "licence": licence, "text": text, "source": "https://packages.debian.org/" + package,
                      "version": f"{package} {versions.get(package, '')}",
                      "covers": ", ".join(sorted(os.path.basename(p) for p in by_package[package]))
                      + "; reached through " + ", ".join(throughs[:6]) + (" and others" if len(throughs) > 6 else "")})

    for f in files:
        if f not in covered:
            problems.append(f"{f} ships without a notice entry")
    for s in sonames:
        # An instrumented build (sanitizers) links its runtimes and whatever
        # its linker keeps; it is never shipped, so only a shipping build
        # answers for what it links.
        if s not in linked and not instrumented:
            problems.append(f"{s} is linked without a notice entry")
    for p in statics:
        if p not in statically_covered:
            problems.append(f"{p} is linked statically without a notice entry"
                            + (f" (from {packages[p]})" if p in packages else ""))
    for d in dlls:
        if d not in dlls_covered:
            problems.append(f"{d} is imported without a notice entry and is not part of Windows")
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
    parser.add_argument("--product", default="app")
    parser.add_argument("--link-map", action="append", default=[])
    parser.add_argument("--own-tree", action="append", default=[])
    parser.add_argument("--pe", action="append", default=[])
    parser.add_argument("--out")
    parser.add_argument("--instrumented", action="store_true",
                        help="a build that is never shipped: libraries it links need no entry")
    args = parser.parse_args()
    with open(args.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    sources = Sources(os.path.abspath(args.checkout), os.path.abspath(args.assets))
    try:
        notices = build(manifest, sources, args.binary, args.product, args.link_map, args.own_tree, args.pe,
                        args.instrumented)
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
