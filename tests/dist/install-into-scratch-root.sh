#!/bin/sh
# Installs the game's .deb into a scratch root with dpkg --root, as a player's
# dpkg -i would install it under /, but without touching the machine:
#   install-into-scratch-root.sh PACKAGE.deb ROOT
# The scratch root has an empty dpkg database, so the runtime packages the
# .deb depends on are not there: --force-depends lets it in regardless.
set -eu
package=$1
root=$2
rm -rf "$root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: > "$root/var/lib/dpkg/status"
: > "$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-not-root --force-bad-path --log=/dev/null -i "$package"
dpkg --root="$root" -s velorin | grep -q '^Status: install ok installed$'
