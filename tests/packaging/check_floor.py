#!/usr/bin/env python3
"""Checks that a Linux build of the game runs on the oldest systems it is for:
Ubuntu 22.04 (glibc 2.35, libstdc++ of GCC 12, SDL 2.0.20), Debian 12,
Fedora 35 and later.

  check_floor.py deb FILE.deb [SDL_SYMBOLS]
      the package's Depends names only libc6, libgcc-s1, libstdc++6 and
      libsdl2-2.0-0, at versions those systems have; the program's symbol
      versions are at most GLIBC_2.34 and GLIBCXX_3.4.30; no SDL function is
      newer than 2.0.20 (SDL_SYMBOLS: the symbols file of libsdl2-2.0-0, from
      dpkg's database, to name the functions that are).
  check_floor.py portable PROGRAM
      the same symbol versions, and the program needs no library but libc,
      libm, libstdc++, libgcc_s and the loader (SDL and libjpeg-turbo are in
      it).

OBJDUMP in the environment names the objdump to use (default: objdump).
Prints one line per check; exits 1 when one fails.
"""
import os
import re
import subprocess
import sys
import tempfile

# The newest version of each symbol set the program may ask for.
SYMBOL_FLOOR = {"GLIBC": (2, 34), "GLIBCXX": (3, 4, 30), "CXXABI": (1, 3, 13), "GCC": (12,)}
# The packages the deb may depend on, and the newest version it may ask for.
DEPENDS_FLOOR = {"libc6": (2, 34), "libgcc-s1": (12,), "libstdc++6": (12,), "libsdl2-2.0-0": (2, 0, 20)}
PORTABLE_NEEDED = re.compile(r"^(libc\.so\.6|libm\.so\.6|libstdc\+\+\.so\.6|libgcc_s\.so\.1|ld-linux[-a-z0-9_.]*\.so\.[0-9])$")
SDL_FLOOR = (2, 0, 20)

failures = 0


def report(ok, line):
    global failures
    print(("ok: " if ok else "FAIL: ") + line)
    if not ok:
        failures += 1


def version_tuple(text):
    return tuple(int(p) for p in re.findall(r"\d+", text))


def objdump(args, path):
    tool = os.environ.get("OBJDUMP", "objdump")
    return subprocess.run([tool, *args, path], check=True, capture_output=True, text=True).stdout


def check_symbol_versions(program):
    wanted = {}
    for name, version in re.findall(r"\(([A-Z]+)_([0-9.]+)\)", objdump(["-T"], program)):
        if name in SYMBOL_FLOOR:
            v = version_tuple(version)
            wanted[name] = max(wanted.get(name, v), v)
    for name, floor in SYMBOL_FLOOR.items():
        if name not in wanted:
            continue
        newest = ".".join(map(str, wanted[name]))
        report(wanted[name] <= floor,
               f"{os.path.basename(program)} asks for {name}_{newest} at most "
               f"(the floor: {name}_{'.'.join(map(str, floor))})")


def undefined_sdl_functions(program):
    return sorted(set(re.findall(r"\*UND\*.*\s(SDL_\w+)$", objdump(["-T"], program), re.M)))


def check_sdl_functions(program, symbols_file):
    since = {}
    with open(symbols_file, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^\s+(SDL_\w+)@Base\s+(\S+)", line)
            if m:
                since[m.group(1)] = m.group(2)
    newer = [(fn, since[fn]) for fn in undefined_sdl_functions(program)
             if fn in since and version_tuple(since[fn].split("~")[0]) > SDL_FLOOR]
    floor = ".".join(map(str, SDL_FLOOR))
    report(not newer, f"every SDL function the program calls is in SDL {floor}" if not newer else
           "SDL functions newer than Ubuntu 22.04's SDL " + floor + ": " +
           ", ".join(f"{fn} (SDL {v})" for fn, v in newer) +
           "; look them up at run time (SDL_LoadFunction) or do without them")


def check_depends(deb):
    depends = subprocess.run(["dpkg-deb", "-f", deb, "Depends"], check=True, capture_output=True,
                             text=True).stdout.strip()
    for item in filter(None, (d.strip() for d in depends.split(","))):
        m = re.match(r"^([a-z0-9.+-]+)(?::\w+)?\s*(?:\((>=|>>|=)\s*([^)]+)\))?$", item)
        if not m:
            report(False, f"Depends: '{item}' is not one package with at most a version")
            continue
        name, _, version = m.groups()
        if name not in DEPENDS_FLOOR:
            report(False, f"Depends: {item}: only {', '.join(DEPENDS_FLOOR)} may be asked for")
            continue
        floor = DEPENDS_FLOOR[name]
        upstream = re.sub(r"^\d+:", "", version or "0").split("-")[0].split("~")[0]
        report(version_tuple(upstream) <= floor,
               f"Depends: {item} (at most {name} {'.'.join(map(str, floor))})")


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in ("deb", "portable"):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "deb":
        check_depends(path)
        with tempfile.TemporaryDirectory() as tree:
            subprocess.run(["dpkg-deb", "-x", path, tree], check=True)
            program = os.path.join(tree, "usr/games/tamoril")
            check_symbol_versions(program)
            if len(sys.argv) > 3:
                check_sdl_functions(program, sys.argv[3])
    else:
        check_symbol_versions(path)
        needed = re.findall(r"^\s*NEEDED\s+(\S+)", objdump(["-p"], path), re.M)
        extra = [n for n in needed if not PORTABLE_NEEDED.match(n)]
        report(not extra, f"the program needs only {', '.join(needed)}" if not extra else
               "the program needs libraries a system may not have: " + ", ".join(extra))
        sdl = undefined_sdl_functions(path)
        report(not sdl, "SDL is linked in" if not sdl else "SDL is not linked in: " + ", ".join(sdl[:5]))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
