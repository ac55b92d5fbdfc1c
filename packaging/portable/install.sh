#!/bin/sh
# Installs Tamoril from this folder for one user, or into a prefix:
#
#   ./install.sh [PREFIX]              default PREFIX: ~/.local
#   ./install.sh --uninstall [PREFIX]  removes exactly what it installed
#
# The program goes to PREFIX/bin/tamoril; the launcher entry, the icons, the
# AppStream description and the manual page to PREFIX/share. The list of what
# was installed is kept in PREFIX/share/tamoril/installed-files, which
# --uninstall reads: a file that was there before is never touched.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
uninstall=no
if [ "${1-}" = --uninstall ]; then
  uninstall=yes
  shift
fi
case "${1-}" in
  -*) echo "usage: $0 [--uninstall] [PREFIX]   (default PREFIX: ~/.local)" >&2; exit 2 ;;
esac
prefix=${1:-${HOME:?HOME is not set: give a PREFIX}/.local}
list=$prefix/share/tamoril/installed-files

if [ "$uninstall" = yes ]; then
  if [ ! -f "$list" ]; then
    echo "install.sh: nothing to remove: $list is missing (was Tamoril installed into $prefix?)" >&2
    exit 1
  fi
  while IFS= read -r path; do
    rm -f "$prefix/$path"
  done < "$list"
  rm -f "$list"
  # The folders it made, when they are empty now, deepest first.
  dirs=$(sort -r "$list.dirs" 2>/dev/null || true)
  rm -f "$list.dirs"
  printf '%s\n' "$dirs" | while IFS= read -r dir; do
    [ -n "$dir" ] || continue
    [ "$dir" = . ] && dir=
    rmdir "$prefix/$dir" 2>/dev/null || true
  done
  echo "Tamoril removed from $prefix"
  exit 0
fi

if [ -f "$list" ]; then
  echo "install.sh: Tamoril is already installed in $prefix: run $0 --uninstall ${1-} first" >&2
  exit 1
fi
# The folders that are not there yet are made and noted, so that --uninstall
# removes them again; then every file of bin/ and share/, in order.
dirs=$(cd "$here" && { find bin share -type d; echo share/tamoril; } | sort)
made=
[ -d "$prefix" ] || made=".
"
for dir in $dirs; do
  if [ ! -d "$prefix/$dir" ]; then
    mkdir -p "$prefix/$dir"
    made="$made$dir
"
  fi
done
printf '%s' "$made" > "$list.dirs.new"
: > "$list.new"
(cd "$here" && find bin share -type f | sort) | while IFS= read -r path; do
  if [ -e "$prefix/$path" ]; then
    echo "install.sh: $prefix/$path is already there: left as it is" >&2
    continue
  fi
  case "$path" in
    share/applications/tamoril.desktop)
      # The launcher starts this program, wherever PATH points.
      sed "s|^Exec=tamoril|Exec=$prefix/bin/tamoril|" "$here/$path" > "$prefix/$path.tmp" ;;
    *) cp "$here/$path" "$prefix/$path.tmp" ;;
  esac
  mv "$prefix/$path.tmp" "$prefix/$path"
  echo "$path" >> "$list.new"
done
chmod 755 "$prefix/bin/tamoril"
mv "$list.dirs.new" "$list.dirs"
mv "$list.new" "$list"
command -v update-desktop-database >/dev/null 2>&1 &&
  update-desktop-database "$prefix/share/applications" 2>/dev/null || true
echo "Tamoril installed in $prefix: start it with $prefix/bin/tamoril (or from the launcher)"
