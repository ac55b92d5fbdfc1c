#!/usr/bin/env python3
"""Checks the Flatpak manifest as far as it can be without the Flatpak
runtimes:

  check_flatpak.py SOURCE_DIR            the manifest in packaging/flatpak
  check_flatpak.py SOURCE_DIR DIST_DIR   ... and the one scripts/release.sh
                                         filled in, in DIST_DIR, against the
                                         release's source tarball there

It must parse; use org.freedesktop.Platform and its SDK, with SDL2 from the
runtime (no module of its own); give the window X11, Wayland, PulseAudio
and IPC; name desktop and icon files the install makes; and, filled in, name
the tarball beside it with that tarball's checksum. Prints one line per
check; exits 1 when one fails.
"""
import hashlib
import json
import os
import re
import sys

failures = 0


def report(ok, line):
    global failures
    print(("ok: " if ok else "FAIL: ") + "flatpak: " + line)
    if not ok:
        failures += 1


def check_manifest(m, source):
    report(m.get("app-id") == "io.tamoril.tamoril", f"app-id {m.get('app-id')}")
    report(m.get("runtime") == "org.freedesktop.Platform" and m.get("sdk") == "org.freedesktop.Sdk",
           f"runtime {m.get('runtime')}, sdk {m.get('sdk')}")
    report(m.get("command") == "tamoril", f"command {m.get('command')}")
    args = set(m.get("finish-args", []))
    wanted = {"--socket=x11", "--socket=wayland", "--socket=pulseaudio", "--share=ipc"}
    report(wanted <= args, "finish-args give " + ", ".join(sorted(wanted & args)) +
           ("" if wanted <= args else "; missing " + ", ".join(sorted(wanted - args))))
    modules = m.get("modules", [])
    names = [mod.get("name") for mod in modules if isinstance(mod, dict)]
    report(names == ["tamoril"], f"one module, the game ({names}): SDL2 comes from the runtime")
    # The files the manifest names, as the game's install makes them.
    packaging = os.path.join(source, "packaging")
    metainfo = os.path.join(packaging, m.get("app-id", "") + ".metainfo.xml")
    report(os.path.isfile(metainfo), f"the AppStream description {os.path.relpath(metainfo, source)} is there")
    desktop = m.get("rename-desktop-file", "")
    report(os.path.isfile(os.path.join(packaging, desktop)), f"rename-desktop-file {desktop} is packaging/'s")
    icon = m.get("rename-icon", "")
    report(os.path.isfile(os.path.join(source, "assets/generated/icons", icon + ".svg")),
           f"rename-icon {icon}: assets/generated/icons/{icon}.svg is there")
    return modules[0].get("sources", []) if modules else []


def check_metainfo(source):
    text = open(os.path.join(source, "packaging/io.tamoril.tamoril.metainfo.xml"), encoding="utf-8").read()
    for what, pattern in (("an OARS content rating", r'<content_rating type="oars-1\.[01]">'),
                          ("releases", r"<release version="), ("the developer", r"<developer_name>")):
        report(re.search(pattern, text) is not None, f"the AppStream description gives {what}")


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        return 2
    source = sys.argv[1]
    template = os.path.join(source, "packaging/flatpak/io.tamoril.tamoril.json.in")
    try:
        m = json.load(open(template, encoding="utf-8"))
    except (OSError, ValueError) as e:
        report(False, f"{template} does not parse: {e}")
        return 1
    report(True, f"{os.path.relpath(template, source)} parses")
    sources = check_manifest(m, source)
    report(any(s.get("type") == "archive" and s.get("sha256") == "@SOURCE_SHA256@" for s in sources),
           "the source is the release's tarball, its checksum filled in by the release")
    check_metainfo(source)
    if len(sys.argv) == 3:
        dist = sys.argv[2]
        filled = os.path.join(dist, "io.tamoril.tamoril.json")
        try:
            f = json.load(open(filled, encoding="utf-8"))
        except (OSError, ValueError) as e:
            report(False, f"{filled} does not parse: {e}")
            return 1
        check_manifest(f, source)
        archives = [s for s in f["modules"][0].get("sources", []) if s.get("type") == "archive"]
        for s in archives:
            tarball = os.path.join(dist, s.get("path", ""))
            if not os.path.isfile(tarball):
                report(False, f"the filled-in manifest names {s.get('path')}, which is not in {dist}")
                continue
            digest = hashlib.sha256(open(tarball, "rb").read()).hexdigest()
            report(s.get("sha256") == digest, f"{s.get('path')}: the manifest's checksum is the tarball's")
        report(len(archives) == 1, "the filled-in manifest names one tarball")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
