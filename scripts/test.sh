#!/usr/bin/env bash
# Installs what is missing, builds Tamoril and runs every test twice: once in a
# normal build and once under AddressSanitizer and UndefinedBehaviorSanitizer
# (leaks included). Warnings are errors in the sanitizer build, and in the
# normal build too when run by CI (CI=true). Then, when clang is there, builds
# the tests with clang (warnings as errors) and runs them, and fuzzes every
# reader of the store for a bounded time (fuzz/run.sh), and, when the
# asset generators' packages are there, makes every picture, clip and the
# contact sheet again and checks that they are the committed bytes. Then it
# builds the Debian package twice and tests it (tests/packaging/deb_stage.sh:
# it installs the package into this system and purges it again), builds the
# page for the browser and plays it in headless Chromium (tests/web/run.sh).
# Last, it builds the Windows programs and tests them under Wine
# (tests/windows/stage.sh), and checks that the release's zips come out the
# same when built again in another folder (tests/release/rebuild.sh). Prints
# each stage's time, and exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)

werror=OFF
[ "${CI-}" = true ] && werror=ON

echo "== normal build"
build_start=$SECONDS
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMORIL_WERROR=$werror
cmake --build build -j"$jobs"
echo "normal build: $((SECONDS - build_start)) s"
ctest --test-dir build --output-on-failure -j"$jobs"

echo "== sanitizer build"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp:print_suppressions=0
build_start=$SECONDS
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTAMORIL_SANITIZE=ON -DTAMORIL_WERROR=ON
cmake --build build-sanitize -j"$jobs"
echo "sanitizer build: $((SECONDS - build_start)) s"
ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

echo "== clang build of the tests (every test but the soak, which the two builds above run)"
if command -v clang++ >/dev/null 2>&1; then
  clang_start=$SECONDS
  CC=clang CXX=clang++ cmake -S . -B build-clang -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMORIL_WERROR=ON
  cmake --build build-clang -j"$jobs"
  echo "clang build: $((SECONDS - clang_start)) s"
  ctest --test-dir build-clang --output-on-failure -j"$jobs" -E soak
  echo "clang stage: $((SECONDS - clang_start)) s"
else
  echo "clang++ is not installed: the clang build skipped"
fi

echo "== fuzzing (about 30 s for each of the six readers)"
if command -v clang++ >/dev/null 2>&1; then
  fuzz_start=$SECONDS
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAMORIL_FUZZ=ON -DTAMORIL_TESTS=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzz_store fuzz_bmp fuzz_ico fuzz_jpeg fuzz_wav fuzz_settings fuzz_seeds
  echo "fuzz build: $((SECONDS - fuzz_start)) s"
  fuzz/run.sh build-fuzz 30
  echo "fuzzing stage: $((SECONDS - fuzz_start)) s"
else
  echo "clang++ is not installed: fuzzing skipped"
fi

echo "== asset generators (when their packages are installed)"
if ! git rev-parse --git-dir >/dev/null 2>&1; then
  echo "not a git checkout: asset generators skipped"
elif tools/assets/install_deps.sh --check; then
  assets_start=$SECONDS
  tools/assets/regenerate.sh
  git diff --exit-code --stat -- assets/generated docs
  untracked=$(git status --porcelain --untracked-files=all -- assets/generated docs)
  if [ -n "$untracked" ]; then
    echo "the asset generators made files that are not committed:"
    echo "$untracked"
    exit 1
  fi
  echo "asset generators: the same bytes ($((SECONDS - assets_start)) s)"
else
  echo "asset generators skipped (tools/assets/install_deps.sh installs their packages)"
fi

echo "== Debian package: built twice (the same bytes), lintian, installed, checked and purged"
bash tests/packaging/deb_stage.sh

echo "== browser: the page built to WebAssembly, played in headless Chromium"
web_start=$SECONDS
bash scripts/build-web.sh
echo "browser build: $((SECONDS - web_start)) s"
bash tests/web/run.sh
echo "browser stage: $((SECONDS - web_start)) s"

echo "== Windows build, tested under Wine"
bash tests/windows/stage.sh

echo "== release: the notices up to date, the web and Windows zips built again in a second folder (the same bytes)"
release_start=$SECONDS
python3 tools/release/notices.py --check
bash tests/release/rebuild.sh web
bash tests/release/rebuild.sh windows
echo "release stage: $((SECONDS - release_start)) s"
