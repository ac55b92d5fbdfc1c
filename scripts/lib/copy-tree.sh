# Sourced by the scripts that build in a copy of the checkout
# (scripts/build-deb.sh, tests/release/rebuild.sh).
#
# copy_tree DEST   copies the checkout's files (the tracked ones and new ones
#                  that are not ignored, as they are now) into DEST; run from
#                  the checkout's root
copy_tree() {
  local dest=$1
  mkdir -p "$dest"
  git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
    [ -e "$f" ] && printf '%s\0' "$f"
  done | tar -c --null -T - | tar -x -C "$dest"
}
