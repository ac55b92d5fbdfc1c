#!/usr/bin/env python3
"""Makes THIRD-PARTY-NOTICES.txt and debian/copyright.

    python3 tools/release/notices.py           writes both
    python3 tools/release/notices.py --check   exits 1 when either differs
                                               from what it would write, 77
                                               when a source is missing here

The notices come from the copyright files of the Debian source packages of
what the Windows and browser programs contain: SDL2 and libjpeg-turbo (the
sources scripts/deps/build-dep.sh fetches into the dependency cache), the
mingw-w64 run-time and winpthreads, the GCC run-time libraries' exception,
and emscripten's run-time and system libraries (their packages' copyright
files, as installed with the compilers). The Linux package links the system's
shared libraries instead, but carries the same notices.

The project's own lines come from LICENSE.
"""
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEPS = os.environ.get("TAMORIL_DEPS_DIR") or os.path.join(
    os.environ.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "tamoril", "deps")
WIDTH = 78


def dep_version(package):
    """The version scripts/deps/build-dep.sh builds of PACKAGE."""
    with open(os.path.join(ROOT, "scripts", "deps", "build-dep.sh"), encoding="utf-8") as f:
        m = re.search(r"^\s*%s\) source_package=\S+; version=([0-9.]+)" % re.escape(package), f.read(), re.M)
    return m.group(1)


def paragraphs(text):
    """The paragraphs of a Debian copyright file: lists of lines."""
    out, cur = [], []
    for line in text.splitlines():
        if line.strip() == "":
            if cur:
                out.append(cur)
            cur = []
        else:
            cur.append(line.rstrip())
    if cur:
        out.append(cur)
    return out


def field(par, name):
    """The value of field NAME of a paragraph (first line and continuations)."""
    for i, line in enumerate(par):
        if line.startswith(name + ":"):
            value = [line[len(name) + 1:].strip()]
            for cont in par[i + 1:]:
                if not cont[:1].isspace():
                    break
                value.append(cont.strip())
            return " ".join(v for v in value if v and v != ".")
    return None


def dep5_select(text, wanted, skip_licences=()):
    """The Files paragraphs whose patterns start with one of WANTED (or are
    "*" when "*" is wanted), minus those under a licence of SKIP_LICENCES,
    and the stand-alone licence paragraphs they name."""
    pars = paragraphs(text)
    files = [p for p in pars if field(p, "Files") is not None]
    standalone = {}
    for p in pars:
        if field(p, "Files") is None and p[0].startswith("License:"):
            standalone.setdefault(p[0][len("License:"):].strip(), p)
    chosen = []
    for p in files:
        patterns = field(p, "Files").split()
        lic = (field(p, "License") or "").split("\n")[0]
        first_line = next(l for l in p if l.startswith("License:"))[len("License:"):].strip()
        if first_line in skip_licences:
            continue
        if any(pat == w or (w != "*" and pat.startswith(w)) for pat in patterns for w in wanted):
            chosen.append(p)
    named = []
    for p in chosen:
        expr = next(l for l in p if l.startswith("License:"))[len("License:"):].strip()
        has_text = any(l[:1].isspace() for l in p[p.index(next(l for l in p if l.startswith("License:"))) + 1:])
        if has_text:
            continue
        for atom in re.split(r"\s+(?:or|and)\s+|[()]", expr):
            atom = atom.strip()
            if not atom:
                continue
            for name in (atom, re.sub(r"\s+with\s+.*$", "", atom)):
                if name in standalone and standalone[name] not in named:
                    named.append(standalone[name])
                    break
    return "\n\n".join("\n".join(p) for p in chosen + named)


def text_between(text, start, end):
    """The lines from the one equal to START to the one ending with END."""
    lines = text.splitlines()
    i = next(n for n, l in enumerate(lines) if l.strip() == start)
    j = next(n for n in range(i, len(lines)) if lines[n].rstrip().endswith(end))
    return "\n".join(l.rstrip() for l in lines[i:j + 1])


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def sources():
    """(title, where it is, lead paragraph, text) of each component."""
    sdl, jpeg = dep_version("sdl2"), dep_version("libjpeg-turbo")
    src = os.path.join(DEPS, "src")
    return [
        ("SDL2 %s (Simple DirectMedia Layer)" % sdl, "the Windows and browser programs",
         "From the copyright file of Debian's source package libsdl2.",
         lambda: read(os.path.join(src, "sdl2-%s" % sdl, "debian", "copyright"))),
        ("libjpeg-turbo %s" % jpeg, "the Windows and browser programs",
         "This software is based in part on the work of the Independent JPEG Group.\n\n"
         "From the copyright file of Debian's source package libjpeg-turbo.",
         lambda: read(os.path.join(src, "libjpeg-turbo-%s" % jpeg, "debian", "copyright"))),
        ("mingw-w64 run-time and winpthreads", "the Windows programs",
         "From the copyright file of Debian's source package mingw-w64: the parts\n"
         "linked into a program (the C run-time and winpthreads).",
         lambda: dep5_select(read("/usr/share/doc/mingw-w64-common/copyright"),
                             ["*", "mingw-w64-crt/", "mingw-w64-libraries/winpthreads/include/",
                              "mingw-w64-libraries/winpthreads/src/", "mingw-w64-libraries/winpthreads/*"])),
        ("GCC run-time libraries (libgcc, libstdc++)", "the Windows programs",
         "The GCC run-time libraries are under the GNU General Public License,\n"
         "version 3, with the GCC Runtime Library Exception, which lets a compiled\n"
         "program contain them under terms of its own. From the copyright file of\n"
         "Debian's source package gcc-mingw-w64:",
         lambda: text_between(read("/usr/share/doc/gcc-mingw-w64-base/copyright"),
                              "GCC RUNTIME LIBRARY EXCEPTION", "requirements of the license of GCC.")),
        ("Emscripten run-time and system libraries", "the browser program",
         "From the copyright file of Debian's source package emscripten: emscripten\n"
         "itself and the system libraries (system/lib: musl, libc++, ...) a program\n"
         "links. Parts under the Apache License 2.0 with LLVM Exceptions are left\n"
         "out: that exception asks for no notice in a compiled program.",
         lambda: dep5_select(read("/usr/share/doc/emscripten/copyright"), ["*", "system/lib/"],
                             skip_licences=("Apache-2.0 with LLVM exception",))),
    ]


def notices():
    copyright_line, licence_line = read(os.path.join(ROOT, "LICENSE")).splitlines()[:2]
    rule = "=" * WIDTH
    out = [
        "Tamoril: third-party notices",
        rule,
        "",
        copyright_line,
        licence_line,
        "",
        "The Windows and browser programs of Tamoril contain the software listed",
        "below, each under its own licence; the Linux package uses the system's",
        "shared libraries of the first two. The notices follow, as their",
        "licences ask.",
        "",
    ]
    for title, where, _, _ in sources():
        out.append("  - %s, in %s" % (title, where))
    missing = []
    for title, where, lead, text in sources():
        try:
            body = text().strip("\n")
        except (OSError, StopIteration) as e:
            missing.append("%s (%s)" % (title, e))
            continue
        out += ["", "", rule, title, "(in %s)" % where, rule, "", lead, "", body]
    return "\n".join(out) + "\n", missing


def debian_copyright(text):
    copyright_line, licence_line = read(os.path.join(ROOT, "LICENSE")).splitlines()[:2]
    holder = re.sub(r"^Copyright\s+", "", copyright_line).rstrip(".")
    comment = "\n".join(" " + l if l.strip() else " ." for l in text.rstrip("\n").splitlines())
    return ("Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
            "Upstream-Name: Tamoril\n"
            "Comment: Made by tools/release/notices.py from LICENSE and the copyright\n"
            " files named below. The notices of the software that Tamoril's Windows\n"
            " and browser programs contain (THIRD-PARTY-NOTICES.txt):\n"
            " .\n"
            "%s\n"
            "\n"
            "Files: *\n"
            "Copyright: %s\n"
            "License: proprietary\n"
            " %s\n") % (comment, holder, licence_line)


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] not in ([], ["--check"]):
        print("usage: notices.py [--check]", file=sys.stderr)
        return 2
    text, missing = notices()
    if missing:
        for m in missing:
            print("notices: missing here: " + m, file=sys.stderr)
        return 77 if check else 1
    outputs = {
        os.path.join(ROOT, "THIRD-PARTY-NOTICES.txt"): text,
        os.path.join(ROOT, "debian", "copyright"): debian_copyright(text),
    }
    status = 0
    for path, want in outputs.items():
        rel = os.path.relpath(path, ROOT)
        if check:
            try:
                have = read(path)
            except OSError:
                have = None
            if have != want:
                print("notices: %s is not what tools/release/notices.py makes: run it" % rel, file=sys.stderr)
                status = 1
            else:
                print("notices: %s up to date" % rel)
        else:
            with open(path + ".tmp", "w", encoding="utf-8") as f:
                f.write(want)
            os.replace(path + ".tmp", path)
            print("notices: wrote %s (%d lines)" % (rel, want.count("\n")))
    return status


if __name__ == "__main__":
    sys.exit(main())
