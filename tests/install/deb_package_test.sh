#!/usr/bin/env bash
# Builds the Debian package as `make deb` does and checks its control fields and its files.
set -euo pipefail
build=$(realpath "$1")
fail() { echo "FAIL: $*" >&2; exit 1; }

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
for needed in libfreeimage3 libcups2 libheif1 libqt6keychain1 qt6-image-formats-plugins adwaita-icon-theme libqt6svg6 libqt6widgets6 libqt6network6 libc6; do
  grep -qE "(^|, )$needed( |,|$)" <<<"$depends" || fail "Depends lacks $needed: $depends"
done

files=$(dpkg-deb --contents "$deb" | awk '{ print $6 $7 $8 }')
for f in ./usr/bin/vantorix-\>../lib/vantorix/vantorix ./usr/bin/vantorix-batch-\>../lib/vantorix/vantorix-batch \
         ./usr/lib/vantorix/vantorix ./usr/lib/vantorix/vantorix-batch ./usr/lib/vantorix/vantorix-imagework \
         ./usr/lib/vantorix/vantorix-readers.so ./usr/lib/vantorix/vantorix-printer.so \
         ./usr/lib/vantorix/vantorix-keychain.so \
         ./usr/lib/vantorix/img_ext.lst ./usr/lib/vantorix/images/items_bottom.bmp \
         ./usr/lib/vantorix/Manual/ZelvanoHelp.htm ./usr/share/applications/vantorix.desktop \
         ./usr/share/icons/hicolor/256x256/apps/vantorix.png ./usr/share/man/man1/vantorix-batch.1.gz; do
  grep -qxF -- "$f" <<<"$files" || fail "not in the package: $f"
done
stray=$(grep -vE '^\./(usr/(bin|lib/vantorix|share/(applications|icons|man|metainfo))(/|$)|usr/(share|lib)?/?$|$)' <<<"$files" || true)
[ -z "$stray" ] || fail "files outside the program's places: $stray"
! grep -qE '\.log$|/Converted|/Downloaded' <<<"$files" || fail "run-time files in the package"
echo "package $(basename "$deb") checked"
