#!/usr/bin/env bash
# The browser tests: play dist/web (made by scripts/build-web.sh) in headless
# Chromium (play.js: a round on a desktop; screens.js: phones, a tablet and
# small or scaled desktop windows, by touch; offline.js: installed, offline,
# updated; keys.js: a whole game by keys and a gamepad, the live region and
# the controls' names; pad.js: a whole game by gamepad alone; deck.js: the
# four-colour deck by key and switch, remembered; scaling.js: P between sharp
# and smooth scaling, remembered, clicks in both, and the whole screen by
# F11 or Alt+Enter), and check the
# page's zip. Screenshots of a failure go to build/web/test-shots/.
set -euo pipefail
cd "$(dirname "$0")"
. ../../scripts/lib/took.sh
. ../../scripts/lib/version.sh
bash setup.sh
shots=../../build/web/test-shots
for test in play screens offline keys pad deck scaling; do
  t=$SECONDS
  node "$test.js" --shots "$shots" "$@"
  took "browser test $test.js" $t
done

# The zip: index.html at its root and exactly the files of dist/web, and packed
# again from the same files it is the same bytes.
version=$(tamoril_version)
python3 - ../../dist "$version" ../../scripts/lib/zip.py <<'PYEOF'
import os, subprocess, sys, tempfile, zipfile
dist, version, packer = sys.argv[1:]
zips = [os.path.join(dist, "tamoril-%s-web.zip" % version)]
if not os.path.exists(zips[0]):
    sys.exit("FAIL: no %s: run scripts/build-web.sh" % zips[0])
web = os.path.join(dist, "web")
files = sorted(os.path.relpath(os.path.join(r, f), web) for r, _, fs in os.walk(web) for f in fs)
with zipfile.ZipFile(zips[0]) as z:
    names = sorted(n for n in z.namelist() if not n.endswith("/"))
    if names != files:
        sys.exit("FAIL: %s holds %s, dist/web %s" % (zips[0], names, files))
    for n in names:
        if z.read(n) != open(os.path.join(web, n), "rb").read():
            sys.exit("FAIL: %s in the zip differs from dist/web" % n)
with tempfile.TemporaryDirectory() as tmp:
    again = os.path.join(tmp, "again.zip")
    subprocess.run([sys.executable, packer, web, again], check=True)
    if open(again, "rb").read() != open(zips[0], "rb").read():
        sys.exit("FAIL: packing dist/web again gives another zip")
print("PASS: %s, index.html at its root, the same bytes packed again" % os.path.basename(zips[0]))
PYEOF
