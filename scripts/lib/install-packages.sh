# Sourced by the scripts that install Debian packages (scripts/install-deps.sh,
# scripts/install-web-deps.sh, scripts/build-windows.sh, tests/windows/stage.sh,
# tools/assets/install_deps.sh, bench/run.sh, bench/wine.sh).
#
# missing_packages PACKAGE...   prints, one a line, those not installed (one dpkg query)
# install_packages PACKAGE...   installs those not installed; asks dpkg once and
#                               returns when all are there. Uses sudo when not
#                               root; when another package manager holds the
#                               dpkg lock, apt-get waits for it (up to 10 minutes).

missing_packages() {
  local installed p
  # A package dpkg has never heard of is not listed.
  installed=$(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "$@" 2>/dev/null | awk '$1 == "ii" {print $2}') || true
  for p in "$@"; do
    grep -qx -- "$p" <<<"$installed" || echo "$p"
  done
}

install_packages() {
  local missing sudo=() wait_lock=(-o DPkg::Lock::Timeout=600)
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -gt 0 ] || return 0
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get "${wait_lock[@]}" update
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${wait_lock[@]}" install -y --no-install-recommends "${missing[@]}"
}
