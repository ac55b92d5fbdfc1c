#!/usr/bin/python3
"""Packs a folder into a zip file, every file and folder at its place under the
zip's root:  python3 scripts/lib/zip.py FOLDER OUT.zip  (the Windows and the
browser builds' zips)

The same files give the same zip: names in sorted order, one fixed time for
all, fixed permissions. The zip is written whole (beside OUT, then renamed) or
not at all.
"""
import os
import sys
import zipfile


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: zip.py FOLDER OUT.zip")
    base, out = sys.argv[1], sys.argv[2]
    names = []
    for root, dirs, files in os.walk(base):
        for d in dirs:
            names.append(os.path.relpath(os.path.join(root, d), base).replace(os.sep, "/") + "/")
        for f in files:
            names.append(os.path.relpath(os.path.join(root, f), base).replace(os.sep, "/"))
    tmp = out + ".tmp"
    try:
        with zipfile.ZipFile(tmp, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
            for name in sorted(names):
                info = zipfile.ZipInfo(name, date_time=(2026, 1, 1, 0, 0, 0))
                if name.endswith("/"):
                    info.external_attr = 0o40755 << 16 | 0x10
                    z.writestr(info, b"")
                else:
                    info.external_attr = 0o100644 << 16
                    info.compress_type = zipfile.ZIP_DEFLATED
                    with open(os.path.join(base, name), "rb") as f:
                        z.writestr(info, f.read())
        os.replace(tmp, out)
    except BaseException:
        if os.path.exists(tmp):
            os.remove(tmp)
        raise


if __name__ == "__main__":
    main()
