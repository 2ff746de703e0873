#!/usr/bin/env bash
# The Debian package, unpacked into a temporary root as dpkg would install it, plays a headless
# match from there with the data it carries. Usage: deb_install.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/gyro-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# The package, made from this build (gzip: quicker than the release's xz).
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_DEBIAN_COMPRESSION_TYPE=gzip >"$work/cpack.log") ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb=$(ls "$work"/out/gyro-arena_*.deb 2>/dev/null | head -n 1)
[[ -f $deb ]] || fail "no gyro-arena_*.deb made"
echo "package: $(basename "$deb")"

dpkg-deb --contents "$deb" >"$work/contents"
for f in ./usr/bin/gyro-arena ./usr/share/gyro-arena/data/DB/dbs.txt ./usr/share/gyro-arena/data/DB/uis.json \
         ./usr/share/applications/gyro-arena.desktop ./usr/share/icons/hicolor/scalable/apps/gyro-arena.svg \
         ./usr/share/metainfo/com.qz.tarvo.gyroarena.metainfo.xml; do
  grep -q " $f\$" "$work/contents" || fail "the package lacks $f"
done
depends=$(dpkg-deb --field "$deb" Depends)
[[ $depends == *libsdl2* ]] || fail "Depends does not name SDL2: $depends"

dpkg -x "$deb" "$work/root"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --pedantic "$work/root/usr/share/metainfo/com.qz.tarvo.gyroarena.metainfo.xml" \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "the metainfo file does not validate"; }
fi

# A headless match from the unpacked root, away from the source tree: the data must be the
# package's own.
mkdir -p "$work/profile"
(cd "$work" && env -u GYRO_DATA_DIR "$work/root/usr/bin/gyro-arena" --headless --matches 1 --seed 3 \
    --profile-dir "$work/profile" --report "$work/report.jsonl" >"$work/run.log" 2>&1) ||
  { tail -n 20 "$work/run.log" >&2; fail "the unpacked game did not play its match"; }
[[ $(wc -l <"$work/report.jsonl") -eq 1 ]] || fail "expected one match report line"
grep -q "$work/root/usr/share/gyro-arena/data" "$work/run.log" || fail "the game did not read the package's data"
echo "match: $(cat "$work/report.jsonl")"
