# Sourced by the scripts that print how long each of their parts took:
#
#   t=$SECONDS; ...; took "what it was" $t     prints "== what it was: N s"
took() { echo "== $1: $((SECONDS - $2)) s"; }
