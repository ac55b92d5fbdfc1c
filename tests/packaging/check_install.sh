#!/bin/sh
# Installs a built tree into a fresh prefix and checks that the game arrives as a
# desktop application: the program, its launcher entry, its AppStream
# description and its icon at every size, each valid and pointing at the others.
#
# usage: check_install.sh BUILD_DIR VERSION BINDIR DATADIR
# Exits 77 (skipped) when desktop-file-validate or appstreamcli is missing.
set -u

build=$1 version=$2 bindir=$3 datadir=$4
id=io.tamoril.tamoril
sizes="16 24 32 48 64 128 256"

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "skipped: $tool is not installed (Debian: desktop-file-utils, appstream)"
    exit 77
  fi
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/tamoril-install.XXXXXX") || exit 1
trap 'rm -rf "$prefix"' EXIT

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
# Runs a validator; shows what it said only when it refuses.
validate() {
  what=$1
  shift
  if ! said=$("$@" 2>&1); then
    echo "$said"
    fail "$what"
  fi
}

# As the README installs it: stripped.
if ! cmake --install "$build" --prefix "$prefix" --strip >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  rm -f "$prefix.log"
  echo "FAIL: cmake --install did not succeed"
  exit 1
fi
rm -f "$prefix.log"

exe=$prefix/$bindir/tamoril
desktop=$prefix/$datadir/applications/tamoril.desktop
metainfo=$prefix/$datadir/metainfo/$id.metainfo.xml
hicolor=$prefix/$datadir/icons/hicolor

# Everything is where a desktop looks for it.
[ -x "$exe" ] || fail "no executable program at $bindir/tamoril"
[ -f "$desktop" ] || fail "no desktop entry at $datadir/applications/tamoril.desktop"
[ -f "$metainfo" ] || fail "no metainfo at $datadir/metainfo/$id.metainfo.xml"
[ -f "$hicolor/scalable/apps/tamoril.svg" ] || fail "no scalable icon"
man=$prefix/$datadir/man/man6/tamoril.6
if [ -f "$man" ]; then
  grep -q "^\.TH TAMORIL 6 .*Tamoril $version" "$man" || fail "the manual page does not name version $version"
  grep -q '@[A-Z_]*@' "$man" && fail "the manual page keeps a name to fill in"
else
  fail "no manual page at $datadir/man/man6/tamoril.6"
fi

# Each icon is a PNG of the size its folder promises (width and height from the
# IHDR chunk, big-endian at bytes 16 and 20).
for n in $sizes; do
  png=$hicolor/${n}x${n}/apps/tamoril.png
  if [ ! -f "$png" ]; then
    fail "no ${n}x${n} icon"
    continue
  fi
  set -- $(od -An -tu1 -j16 -N8 "$png")
  w=$(( ($1 << 24) | ($2 << 16) | ($3 << 8) | $4 ))
  h=$(( ($5 << 24) | ($6 << 16) | ($7 << 8) | $8 ))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "the ${n}x${n} icon is ${w}x${h}"
done

# The validators of the desktop world accept the files.
if [ -f "$desktop" ]; then
  validate "desktop-file-validate rejects the desktop entry" desktop-file-validate "$desktop"
  key() { sed -n "s/^$1=//p" "$desktop" | head -n 1; }
  [ "$(key Exec)" = tamoril ] || fail "the entry runs '$(key Exec)', not the installed tamoril"
  [ "$(key Icon)" = tamoril ] || fail "the entry shows icon '$(key Icon)', not the installed tamoril icon"
  for c in Game CardGame; do
    case ";$(key Categories)" in
      *";$c;"*) ;;
      *) fail "the entry's categories '$(key Categories)' lack $c" ;;
    esac
  done
fi
if [ -f "$metainfo" ]; then
  validate "appstreamcli rejects the metainfo" appstreamcli validate --no-net "$metainfo"
  validate "appstreamcli rejects the installed tree" appstreamcli validate-tree --no-net "$prefix"
  grep -q '<launchable type="desktop-id">tamoril.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch tamoril.desktop"
  newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$metainfo" | head -n 1)
  [ "$newest" = "$version" ] || fail "the newest release in the metainfo is '$newest', the program is $version"
fi

# The program is installed without its debugging information.
if [ -x "$exe" ] && command -v readelf >/dev/null 2>&1; then
  readelf -S "$exe" | grep -q '\.debug_info' && fail "the installed program still carries debugging information"
fi

# The launcher icon has a transparent ground (the PNG's colour type 6, RGBA)
# and the scalable one needs no font.
for n in $sizes; do
  png=$hicolor/${n}x${n}/apps/tamoril.png
  [ -f "$png" ] || continue
  [ "$(od -An -tu1 -j25 -N1 "$png" | tr -d ' ')" = 6 ] || fail "the ${n}x${n} icon has no alpha channel"
done
grep -q '<text' "$hicolor/scalable/apps/tamoril.svg" 2>/dev/null && fail "the scalable icon carries text, which needs a font"

# The AppStream validator's pedantic notes are all taken care of.
if [ -f "$metainfo" ] && appstreamcli validate --help 2>/dev/null | grep -q -- --pedantic; then
  said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1)
  case $said in
    *"P: "*|*"I: "*|*"W: "*|*"E: "*) echo "$said"; fail "appstreamcli validate --pedantic has notes on the metainfo" ;;
  esac
fi

# The installed program runs on its own, away from the build tree.
if [ -x "$exe" ]; then
  out=$(cd / && "$exe" --version 2>&1)
  [ "$out" = "tamoril $version" ] || fail "the installed program says '$out' to --version"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed and valid: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
