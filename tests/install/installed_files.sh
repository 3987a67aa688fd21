#!/usr/bin/env bash
# What the installed tree gives the desktop and the system: the desktop entry, the AppStream
# metadata and the score server's unit pass their validators (the unit with a low exposure
# score), the icons are the sizes their folders promise, and the manual pages format cleanly.
. "$(dirname "$0")/lib.sh"
install_into "$PWD/prefix"
share=prefix/share

desktop=$(echo $share/applications/*.desktop)
desktop-file-validate "$desktop" || fail "desktop-file-validate $desktop"
metainfo=$(echo $share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net --pedantic "$metainfo" || fail "appstreamcli validate $metainfo"
app=$(basename "$desktop" .desktop)
[ "$(basename "$metainfo" .metainfo.xml)" = "$app" ] || fail "metadata and desktop entry are named differently"
grep -qx "Icon=$app" "$desktop" || fail "the desktop entry does not name the icon $app"

python3 "$(dirname "$0")/check_icons.py" "$share/icons/hicolor" "$app" || fail "icons"

# The unit as installed under this prefix: its program is the one beside it.
unit=$(echo prefix/lib/systemd/system/zentara-scored.service)
program=$(sed -n 's/^ExecStart=\([^ ]*\).*/\1/p' "$unit")
sed "s|^ExecStart=$program|ExecStart=$PWD/prefix/sbin/zentara-scored|" "$unit" > zentara-scored.service
systemd-analyze verify --man=no "$PWD/zentara-scored.service" || fail "systemd-analyze verify"
systemd-analyze security --offline=yes --threshold=20 "$PWD/zentara-scored.service" > security.txt \
  || { cat security.txt; fail "exposure above 2.0"; }
tail -n 1 security.txt

for page in $share/man/man6/zentara.6 $share/man/man8/zentara-scored.8; do
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$page: $warnings"
done
echo "desktop entry, metadata, icons, unit and manual pages valid"
