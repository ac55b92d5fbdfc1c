# Sourced by the scripts that build for 64-bit ARM on this machine (after
# scripts/lib/install-packages.sh):
#
# arm64_packages PACKAGE...   installs Debian's cross compilers, qemu (to run
#                             what they make) and the arm64 packages named
#                             (for example libsdl2-dev:arm64), adding arm64
#                             to dpkg's architectures first (multiarch).
arm64_packages() {
  local sudo=() added=no
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    "${sudo[@]}" dpkg --add-architecture arm64
    added=yes  # apt's lists must now be read again, for arm64
  fi
  # missing_packages knows names without an architecture only.
  local p wanted=()
  for p in "$@"; do
    dpkg-query -W -f='${db:Status-Abbrev}' "$p" 2>/dev/null | grep -q '^ii' || wanted+=("$p")
  done
  mapfile -t -O ${#wanted[@]} wanted < <(missing_packages crossbuild-essential-arm64 qemu-user-static)
  [ ${#wanted[@]} -gt 0 ] || [ $added = yes ] || return 0
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update
  [ ${#wanted[@]} -gt 0 ] || return 0
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 \
    install -y --no-install-recommends "${wanted[@]}"
}

# arm64_run PROGRAM ARGUMENT...   runs an arm64 program under qemu (called
#                                 directly: binfmt may be off), with the
#                                 cross libraries as its root.
arm64_run() {
  qemu-aarch64-static -L /usr/aarch64-linux-gnu "$@"
}
