#!/usr/bin/env bash
# The Debian package as a user gets it: cpack builds it from this build,
# its control data names the run-time libraries and its files hold the
# clips and manual pages; then `apt-get install ./pelora_*.deb` installs it
# into a clean root that debootstrap makes of the same Debian release, and
# the installed programs start there.
#   deb_clean_root.sh BUILD_DIR
# Exit 77 (skipped) when not run as root or a tool is missing.
set -u
BUILD=$(cd "${1:?usage: deb_clean_root.sh BUILD_DIR}" && pwd)
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
. "$SOURCE/tests/install/deb_checks.sh"
[ "$(id -u)" = 0 ] || skip "debootstrap and chroot need root"
for tool in cpack debootstrap dpkg-deb dpkg-shlibdeps chroot; do
    command -v "$tool" >/dev/null || skip "$tool is missing (tools/install-deps --test)"
done
. /etc/os-release
[ -n "${VERSION_CODENAME:-}" ] || skip "no Debian release name in /etc/os-release"

work=$(mktemp -d /tmp/pelora-deb.XXXXXX)
started=$SECONDS

# --- a clean root of the same release, made while cpack works
root="$work/root"
debootstrap --variant=minbase "$VERSION_CODENAME" "$root" http://deb.debian.org/debian \
    >"$work/debootstrap.log" 2>&1 &
bootstrap_pid=$!
# debootstrap mounts /proc and /sys in the root while it works: never
# remove files through a mount that is still there.
cleanup() {
    kill "$bootstrap_pid" 2>/dev/null
    wait "$bootstrap_pid" 2>/dev/null
    findmnt -rn -o TARGET | grep "^$work/" | sort -r | while read -r m; do umount -l "$m"; done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

# --- the package
(cd "$BUILD" && cpack -G DEB -B "$work/package") >"$work/cpack.log" 2>&1 || { tail -n 30 "$work/cpack.log"; fail "cpack"; }
debs=("$work"/package/pelora_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} = 1 ] || fail "cpack made no single pelora_*.deb"
deb=${debs[0]}
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes ($((SECONDS - started)) s)"
check_deb "$deb" ./usr/bin/pelora ./usr/bin/koravin ./usr/bin/radiosim ./usr/share/man/man1/pelora.1.gz \
    ./usr/share/doc/pelora/copyright ./usr/share/applications/pelora.desktop
clips=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | grep -c '^\./usr/share/pelora/wave/.*\.wav$')
(( clips > 90 )) || fail "the package holds $clips clips"

wait $bootstrap_pid || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap $VERSION_CODENAME"; }
echo "clean root: $((SECONDS - started)) s"
# --- the package installed by apt
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
in_root sh -c "DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends /tmp/${deb##*/}" \
    >"$work/apt.log" 2>&1 || { tail -n 30 "$work/apt.log"; fail "apt-get install ./${deb##*/} in the clean root"; }
echo "installed: $((SECONDS - started)) s, $(grep -c '^Setting up' "$work/apt.log") packages set up"

# --- the installed programs start: every library they need is there
for program in pelora koravin radiosim; do
    in_root ldd "/usr/bin/$program" | grep 'not found' && fail "$program misses a library"
done
[ "$(in_root pelora --version)" = "pelora $(dpkg-deb -f "$deb" Version)" ] || fail "pelora --version: $(in_root pelora --version 2>&1)"
in_root koravin --help | grep -q '^Usage: koravin' || fail "koravin --help"
in_root radiosim --help | grep -q '^Usage: radiosim' || fail "radiosim --help"
[ -s "$root/usr/share/pelora/wave/delay.wav" ] || fail "no clips in /usr/share/pelora/wave"
in_root dpkg -s pelora | grep -qx 'Status: install ok installed' || fail "dpkg does not list pelora as installed"
echo "PASS in $((SECONDS - started)) s"
