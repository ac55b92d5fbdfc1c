# Sourced by the scripts that name the version in what they make: the one
# version of the game is project()'s VERSION in CMakeLists.txt.
#
# tamoril_version   prints it (for example 1.0.0)
tamoril_version() {
  sed -n 's/^project(Tamoril VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt"
}
