#!/usr/bin/env bash
# Builds the Debian package as `make deb` does and checks its control fields and its files, then
# checks it as a packager does: lintian, and hardening-check on every program in it.
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/testlib.sh"
need cpack dpkg-deb lintian hardening-check file

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.out" 2>&1 || fail "cpack: $(cat "$work/cpack.out")"
deb=$(echo "$work"/vantorix_*.deb)
[ -f "$deb" ] || fail "no package in $(ls "$work")"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = vantorix ] || fail "Package: $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
[ -n "$(field Version)" ] && [ -n "$(field Maintainer)" ] && [ -n "$(field Description)" ] || fail "empty fields"
depends=$(field Depends)
for needed in libfreeimage3 libcups2 libheif1 liblcms2-2 libdeflate0 libqt6keychain1 qt6-image-formats-plugins adwaita-icon-theme libqt6svg6 libqt6widgets6 libqt6network6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{ print $6 $7 $8 }')
for f in ./usr/bin/vantorix-\>../lib/vantorix/vantorix ./usr/bin/vantorix-batch-\>../lib/vantorix/vantorix-batch \
         ./usr/lib/vantorix/vantorix ./usr/lib/vantorix/vantorix-batch ./usr/lib/vantorix/vantorix-imagework \
         ./usr/lib/vantorix/vantorix-readers.so ./usr/lib/vantorix/vantorix-printer.so \
         ./usr/lib/vantorix/vantorix-keychain.so \
         ./usr/lib/vantorix/img_ext.lst ./usr/lib/vantorix/images/items_bottom.bmp \
         ./usr/lib/vantorix/Manual/ZelvanoHelp.htm ./usr/share/applications/vantorix.desktop \
         ./usr/share/icons/hicolor/256x256/apps/vantorix.png ./usr/share/man/man1/vantorix-batch.1.gz \
         ./usr/share/doc/vantorix/copyright ./usr/share/doc/vantorix/changelog.gz \
         ./usr/share/lintian/overrides/vantorix; do
  grep -qxF -- "$f" <<<"$files" || fail "not in the package: $f"
done
stray=$(grep -vE '^\./(usr/(bin|lib/vantorix|share/(applications|icons|man|metainfo|doc/vantorix|lintian/overrides/vantorix))(/|$)|usr/(lib|share(/doc|/lintian(/overrides)?)?)?/?$|$)' <<<"$files" || true)
[ -z "$stray" ] || fail "files outside the program's places: $stray"
! grep -qE '\.log$|/Converted|/Downloaded' <<<"$files" || fail "run-time files in the package"

# No error and no warning; what the package keeps on purpose stands in its overrides, with the reason.
lintian --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1 || fail "lintian: $(cat "$work/lintian.out")"

# Every program file is hardened. Control flow protection is left out: Debian 12 builds no part of
# the C runtime with it, so no program linked there can have it. Fortification shows only in a
# program that calls a guarded libc function on a buffer of known size; one at least does.
dpkg-deb -x "$deb" "$work/root"
programs=$(find "$work/root" -type f -exec file {} + | awk -F: '/ ELF /{ print $1 }')
[ "$(wc -l <<<"$programs")" -ge 4 ] || fail "program files: $programs"
fortified=0
for program in $programs; do
  report=$(hardening-check --nocfprotection --nofortify "$program") || fail "hardening-check: $report"
  grep -q 'Fortify Source functions: yes' <<<"$report" && fortified=$((fortified + 1))
done
[ "$fortified" -gt 0 ] || fail "no program has a fortified libc call"
echo "package $(basename "$deb") checked"
