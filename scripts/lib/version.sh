# Sourced by the scripts that name the version in what they make: the one
# version of the game is project()'s VERSION in CMakeLists.txt.
#
# tamoril_version   prints it (for example 1.0.0)
tamoril_version() {
  sed -n 's/^project(Tamoril VERSION \([0-9.]*\).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../CMakeLists.txt"
}

# tamoril_deb_version   the Debian package's version, debian/changelog's newest
#                       entry (for example 1.0.0-1)
tamoril_deb_version() {
  sed -n '1s/^tamoril (\([^)]*\)).*/\1/p' "$(dirname "${BASH_SOURCE[0]}")/../../debian/changelog"
}

# tamoril_deb_file [ARCH]   the package's file name for ARCH (default: this
#                           machine's architecture)
tamoril_deb_file() {
  echo "tamoril_$(tamoril_deb_version)_${1:-$(dpkg --print-architecture)}.deb"
}
