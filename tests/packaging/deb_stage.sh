#!/usr/bin/env bash
# The Debian package stage of scripts/test.sh (as root on Debian 12; installs
# what it needs):
#
#   1. builds the package twice (scripts/build-deb.sh), in two folders of
#      different names, one after the other, and checks the two are the same
#      bytes;
#   2. lintian: no error and no warning; the package installs where Ubuntu
#      22.04 does (tests/packaging/check_floor.py: its Depends, the program's
#      symbol versions, no SDL function newer than 2.0.20);
#   3. installs it into this system with dpkg -i, and checks the installed
#      game: /usr/games/tamoril --version, `man 6 tamoril`, the launcher entry
#      and the AppStream description through their validators;
#   4. dpkg --purge, and checks that no file or folder the package brought is
#      left.
#
# A machine where the package is already installed is left alone (the stage
# fails, saying so): the test removes what it installs.
# TAMORIL_DEB_REUSE=1 skips step 1 and tests the package already in dist/.
set -euo pipefail
cd "$(dirname "$0")/../.."
stage_start=$SECONDS
. scripts/lib/took.sh
. scripts/lib/install-packages.sh
. scripts/lib/version.sh
install_packages lintian man-db desktop-file-utils appstream
version=$(tamoril_version)
deb=dist/$(tamoril_deb_file)
work=$(mktemp -d)
status=0
fail() { echo "FAIL: $*"; status=1; }
ok() { echo "ok: $*"; }

installed=no
cleanup() {
  if [ "$installed" = yes ]; then
    dpkg_wait dpkg --purge tamoril || echo "could not purge tamoril: remove it with dpkg --purge tamoril" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if [ "${TAMORIL_DEB_REUSE-}" != 1 ]; then
  t=$SECONDS
  bash scripts/build-deb.sh "$work/first"
  cp "$deb" "$work/first.deb"
  took "the package" $t
  t=$SECONDS
  bash scripts/build-deb.sh "$work/second-build"
  if cmp -s "$deb" "$work/first.deb"; then
    ok "two builds in two folders make the same package ($(sha256sum < "$deb" | cut -c1-16)...)"
  else
    fail "two builds of the package differ"
    command -v diffoscope >/dev/null && { diffoscope "$work/first.deb" "$deb" | head -n 60 || true; }
  fi
  took "the package again, compared" $t
fi

t=$SECONDS
echo "== lintian"
if said=$(lintian --pedantic -I --fail-on error,warning "$deb" 2>&1); then
  ok "lintian: no error, no warning"
else
  fail "lintian reports an error or a warning"
fi
grep -v 'running with root privileges' <<<"$said" || true
took "lintian" $t

t=$SECONDS
echo "== the oldest systems it is for: Depends and symbol versions (Ubuntu 22.04, SDL 2.0.20)"
python3 tests/packaging/check_floor.py deb "$deb" \
  "/var/lib/dpkg/info/libsdl2-2.0-0:$(dpkg --print-architecture).symbols" || status=1
took "floor" $t

t=$SECONDS
echo "== installed into this system"
if dpkg-query -W -f='${db:Status-Abbrev}' tamoril 2>/dev/null | grep -q '^.i'; then
  fail "tamoril is already installed here: not touching it"
  exit 1
fi
# What the package brings that is not here yet: all of it must go again.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||' | grep -v '^/\?$' > "$work/paths"
: > "$work/new"
while read -r p; do [ -e "$p" ] || echo "$p" >> "$work/new"; done < "$work/paths"
installed=yes
# dpkg itself does not wait for another package manager: try again for up to
# ten minutes while one holds the lock.
dpkg_wait() {
  local try
  for try in $(seq 120); do
    "$@" >"$work/dpkg.log" 2>&1 && return 0
    grep -q 'lock was locked by another process\|dpkg status database is locked' "$work/dpkg.log" || return 1
    sleep 5
  done
  return 1
}
if dpkg_wait dpkg -i "$deb"; then
  ok "dpkg -i $deb"
else
  cat "$work/dpkg.log"
  fail "dpkg -i $deb"
fi
out=$(cd / && /usr/games/tamoril --version 2>&1) || true
[ "$out" = "tamoril $version" ] && ok "/usr/games/tamoril --version: $out" || fail "/usr/games/tamoril --version says '$out'"
if page=$(MANWIDTH=80 man --warnings 6 tamoril 2>"$work/man.err") && [ ! -s "$work/man.err" ] &&
   grep -q '^NAME' <<<"$page" && grep -q -- '--lang' <<<"$page"; then
  ok "man 6 tamoril renders ($(wc -l <<<"$page") lines, no warning)"
else
  cat "$work/man.err"
  fail "man 6 tamoril does not render cleanly"
fi
desktop=/usr/share/applications/tamoril.desktop
metainfo=/usr/share/metainfo/io.tamoril.tamoril.metainfo.xml
if said=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$said" ]; then ok "desktop-file-validate $desktop"
else echo "$said"; fail "desktop-file-validate $desktop"; fi
if said=$(appstreamcli validate --pedantic --no-net "$metainfo" 2>&1); then ok "appstreamcli validate --pedantic $metainfo"
else echo "$said"; fail "appstreamcli validate --pedantic $metainfo"; fi
grep -q 'Independent JPEG Group' /usr/share/doc/tamoril/copyright &&
  ok "the copyright file carries the notices" || fail "/usr/share/doc/tamoril/copyright lacks the notices"
took "installed package" $t

t=$SECONDS
if dpkg_wait dpkg --purge tamoril; then
  installed=no
  ok "dpkg --purge tamoril"
else
  cat "$work/dpkg.log"
  fail "dpkg --purge tamoril"
fi
left=$(while read -r p; do [ -e "$p" ] && echo "$p"; done < "$work/new" || true)
[ -z "$left" ] && ok "nothing of the package is left ($(wc -l < "$work/new") new paths checked)" ||
  fail "left behind after the purge: $left"
took "purge" $t

took "Debian package stage" $stage_start
[ "$status" = 0 ] && echo "Debian package stage: passed" || echo "Debian package stage: FAILED"
exit $status
