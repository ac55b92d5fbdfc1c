#!/bin/bash
# Checks a Windows build of the game without running it (the 32-bit program
# cannot run on these machines at all):
#
#   check_exe.sh EXE ARCH STORES ICON VERSION
#     ARCH     x86 or x64
#     STORES   where the build made the stores (assets/ of the build tree:
#              Form1.store, and Form1.en.store, the English pictures)
#     ICON     assets/generated/icons/tamoril-windows.ico
#
# The machine type, a GUI-subsystem program, imports of system DLLs only (every
# one of them on Windows 7 and later), and the resources: RCDATA "TFORM1" is
# the store, byte for byte, "MAINICON" is the launcher icon at 16, 24, 32, 48,
# 64 and 256 pixels (256 as PNG), both in Japanese, and
# RCDATA "TFORM1" in English holds the English pictures; the
# version information names Tamoril, the version and the copyright; the manifest declares
# per-monitor DPI awareness and Windows 7 to 11.
set -u
if [ $# -ne 5 ]; then
  echo "usage: $0 EXE ARCH STORES ICON VERSION" >&2
  exit 2
fi
exe=$1 arch=$2 store=$3/Form1.store english=$3/Form1.en.store icon=$4 version=$5
case $arch in
  x86) triple=i686-w64-mingw32 format=pei-i386 ;;
  x64) triple=x86_64-w64-mingw32 format=pei-x86-64 ;;
  *) echo "unknown ARCH $arch" >&2; exit 2 ;;
esac
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

dump=$("$triple-objdump" -p "$exe") || { echo "FAIL: objdump cannot read $exe"; exit 1; }
grep -q "file format $format\$" <<<"$dump" && ok "machine: $format" || fail "not a $format file"
grep -Eq '^Subsystem[[:space:]]+00000002[[:space:]]+\(Windows GUI\)' <<<"$dump" &&
  ok "subsystem: Windows GUI" || fail "not a GUI-subsystem program: $(grep '^Subsystem' <<<"$dump")"

# System DLLs that every Windows since 7 has.
allowed=" advapi32.dll gdi32.dll imm32.dll kernel32.dll msvcrt.dll ole32.dll oleaut32.dll setupapi.dll shell32.dll user32.dll version.dll winmm.dll "
dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')
[ -n "$dlls" ] || fail "no imports found"
for d in $dlls; do
  case $allowed in
    *" $d "*) ;;
    *) fail "imports $d, which is not a system DLL of every Windows since 7" ;;
  esac
done
ok "imports: $dlls"

# Resources: type 10 RCDATA, 14 group icon, 16 version, 24 manifest; 1041 is
# Japanese (LANG_JAPANESE, SUBLANG_DEFAULT).
list=$(wrestool -l "$exe" 2>&1)
echo "$list" | sed 's/^/   /'
grep -Eq -- "--type=10 --name='?TFORM1'? --language=1041 " <<<"$list" && ok "RCDATA TFORM1 in Japanese" ||
  fail "no RCDATA resource TFORM1 in Japanese"
grep -Eq -- "--type=14 --name='?MAINICON'? --language=1041 " <<<"$list" && ok "group icon MAINICON in Japanese" ||
  fail "no group icon MAINICON in Japanese"
wrestool -x --raw --type=10 --name=TFORM1 --language=1041 "$exe" > "$work/store" 2>/dev/null
[ "$(head -c 4 "$work/store")" = TPF0 ] && ok "TFORM1 starts with TPF0" || fail "TFORM1 does not start with TPF0"
cmp -s "$work/store" "$store" && ok "TFORM1 is the store ($(stat -c %s "$store") bytes)" ||
  fail "TFORM1 differs from $store"
grep -Eq -- "--type=10 --name='?TFORM1'? --language=1033 " <<<"$list" && ok "RCDATA TFORM1 in English" ||
  fail "no RCDATA resource TFORM1 in English"
wrestool -x --raw --type=10 --name=TFORM1 --language=1033 "$exe" > "$work/english" 2>/dev/null
cmp -s "$work/english" "$english" && ok "the English TFORM1 is the English pictures' store" ||
  fail "the English TFORM1 differs from $english"
wrestool -x --type=14 --name=MAINICON "$exe" > "$work/icon.ico" 2>/dev/null
# (wrestool pads the icon file it rebuilds; the icon's own bytes come first.)
cmp -s -n "$(stat -c %s "$icon")" "$work/icon.ico" "$icon" && ok "MAINICON is $icon" ||
  fail "MAINICON differs from $icon"
# Its images: size, and PNG or bitmap, from the icon directory.
sizes=$(python3 -c '
import struct, sys
d = open(sys.argv[1], "rb").read()
for i in range(struct.unpack("<H", d[4:6])[0]):
    w, h, _, _, _, _, size, offset = struct.unpack("<BBBBHHII", d[6 + 16 * i:22 + 16 * i])
    kind = "png" if d[offset:offset + 4] == b"\x89PNG" else "bmp"
    print("%dx%d:%s" % (w or 256, h or 256, kind), end=" ")
' "$work/icon.ico")
[ "$sizes" = "16x16:bmp 24x24:bmp 32x32:bmp 48x48:bmp 64x64:bmp 256x256:png " ] &&
  ok "MAINICON holds 16, 24, 32, 48, 64 and 256 (PNG) pixels" || fail "MAINICON holds $sizes"

# The version information is UTF-16 text.
wrestool -x --raw --type=16 "$exe" 2>/dev/null | tr -d '\000' > "$work/version"
grep -q "FileDescription.*Tamoril" "$work/version" && grep -q "ProductName.*Tamoril" "$work/version" &&
  grep -q "ProductVersion.*$version" "$work/version" && ok "version information: Tamoril $version" ||
  fail "the version information does not name Tamoril $version"
legal=$(head -n 1 "$(dirname "$0")/../../LICENSE")
grep -qF "$legal" "$work/version" && ok "version information: LegalCopyright $legal" ||
  fail "the version information lacks LegalCopyright $legal"

wrestool -x --raw --type=24 "$exe" > "$work/manifest" 2>/dev/null
before=$failures
for want in 'PerMonitorV2' 'true/pm' \
  '35138b9a-5d96-4fbd-8e2d-a2440225f93a' '4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38' \
  '1f676c76-80e1-4239-95bb-83d0f6d0da78' '8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a'; do
  grep -q -- "$want" "$work/manifest" || fail "the manifest lacks $want"
done
[ "$failures" = "$before" ] && ok "manifest: per-monitor DPI aware, Windows 7, 8, 8.1, 10 and 11"

if [ "$failures" != 0 ]; then
  echo "FAIL: $exe: $failures check(s) failed"
  exit 1
fi
echo "PASS: $exe ($arch)"
