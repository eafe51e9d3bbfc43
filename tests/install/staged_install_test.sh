#!/usr/bin/env bash
# Installs the build into a staging folder (DESTDIR) and runs the installed vantorix-batch from the
# PATH as an ordinary user with a fresh home: its results and log go to that user's folders, never
# into the read-only program folder. The installed desktop files pass their validators.
set -euo pipefail
build=$(realpath "$1")
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: running as another user needs root"
  exit 77
fi
. "$(dirname "$0")/testlib.sh"
need cmake file desktop-file-validate appstreamcli groff zcat setpriv

work=$(mktemp -d /tmp/vantorix-install.XXXXXX)  # a place the other user can reach
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
DESTDIR="$work/stage" cmake --install "$build" --prefix /usr/local >/dev/null
prefix=$work/stage/usr/local
program=$prefix/lib/vantorix

for f in bin/vantorix bin/vantorix-batch \
         lib/vantorix/vantorix lib/vantorix/vantorix-batch lib/vantorix/vantorix-imagework \
         lib/vantorix/img_ext.lst lib/vantorix/images/items_top.bmp lib/vantorix/Manual/ZelvanoHelp.htm \
         share/applications/vantorix.desktop share/icons/hicolor/48x48/apps/vantorix.png \
         share/icons/hicolor/scalable/apps/vantorix.svg \
         share/man/man1/vantorix.1.gz share/man/man1/vantorix-batch.1.gz; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
[ "$(readlink "$prefix/bin/vantorix-batch")" = ../lib/vantorix/vantorix-batch ] || fail "bin/vantorix-batch is no link into the program folder"
[ "$(file -b --mime-type "$prefix/share/icons/hicolor/48x48/apps/vantorix.png")" = image/png ] || fail "48x48 icon is no PNG"
[ "$(file -b --mime-type "$prefix/share/icons/hicolor/scalable/apps/vantorix.svg")" = image/svg+xml ] || fail "scalable icon is no SVG"

desktop-file-validate "$prefix/share/applications/vantorix.desktop" || fail "desktop entry"
grep -q '^MimeType=.*image/png;.*image/tiff;' "$prefix/share/applications/vantorix.desktop" || fail "desktop entry lacks the image types"
appstreamcli validate --no-net "$prefix"/share/metainfo/*.metainfo.xml >/dev/null || fail "AppStream metadata"
for page in "$prefix"/share/man/man1/*.1.gz; do
  warnings=$(zcat "$page" | LC_ALL=C.UTF-8 groff -man -ww -z 2>&1) || fail "$page: groff failed: $warnings"
  [ -z "$warnings" ] || fail "$page: $warnings"
done

# An ordinary user, a fresh home with two images, the installed commands on the PATH.
home=$work/home
mkdir -p "$home/Pictures/album"
cp "$program/images/items_top.bmp" "$program/images/items_bottom.bmp" "$home/Pictures/album/"
chown -R nobody:nogroup "$home"
as_user() {
  setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env -i HOME="$home" PATH="$prefix/bin:/usr/bin:/bin" LANG=C.UTF-8 "$@"
}
snapshot() { (cd "$program" && find . -printf '%p %s %T@\n' | sort); }
before=$(snapshot)

as_user vantorix-batch convert --quiet --to png "$home/Pictures/album" || fail "convert as an ordinary user"
[ -s "$home/Pictures/album/Converted/items_top.PNG" ] && [ -s "$home/Pictures/album/Converted/items_bottom.PNG" ] \
  || fail "converted files missing: $(ls -R "$home/Pictures/album")"
log=$home/.local/state/Zelvano/progress.log
grep -q 'Total images converted : 2' "$log" || fail "no complete log in the state folder"
[ "$(stat -c %a "$home/.local/state/Zelvano")" = 700 ] || fail "state folder readable by others"
as_user vantorix-batch --help | grep -qF "$home/.local/state/Zelvano/" || fail "--help does not name the log folder"

# XDG_STATE_HOME moves the logs.
as_user XDG_STATE_HOME="$home/state" vantorix-batch convert --quiet "$home/Pictures/album" || fail "convert with XDG_STATE_HOME"
grep -q 'Total images converted : 2' "$home/state/Zelvano/progress.log" || fail "no log below XDG_STATE_HOME"

# A log that cannot be written anywhere stops the job before any work.
mkdir -p "$home/locked" && chown nobody:nogroup "$home/locked" && chmod 500 "$home/locked"
rm -rf "$home/Pictures/album/Converted"
if error=$(as_user XDG_STATE_HOME="$home/locked" vantorix-batch convert --quiet "$home/Pictures/album" 2>&1); then
  fail "a job without a log ran"
fi
grep -q "could not be written; the job stopped" <<<"$error" || fail "unexpected message: $error"
[ ! -e "$home/Pictures/album/Converted" ] || fail "a job without a log converted files"

[ "$(snapshot)" = "$before" ] || fail "the program folder changed: $(diff <(echo "$before") <(snapshot))"
echo "installed program ran as an ordinary user"
