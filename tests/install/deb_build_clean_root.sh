#!/usr/bin/env bash
# The Debian package built as the README says, in a clean root that
# debootstrap makes of this Debian release, with only the build
# dependencies (tools/install-deps --package): no test tool is installed,
# and the package that comes out holds the programs and names their
# libraries.
#   deb_build_clean_root.sh
# Exit 77 (skipped) when not run as root or a tool is missing.
set -u
SOURCE=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
. "$SOURCE/tests/install/deb_checks.sh"
[ "$(id -u)" = 0 ] || skip "debootstrap and chroot need root"
for tool in debootstrap chroot git mount; do
    command -v "$tool" >/dev/null || skip "$tool is missing (tools/install-deps --test)"
done
. /etc/os-release
[ -n "${VERSION_CODENAME:-}" ] || skip "no Debian release name in /etc/os-release"

# The README's recipe: the lines between its markers.
recipe=$(sed -n '/<!-- deb recipe -->/,/<!-- end of deb recipe -->/p' "$SOURCE/README.md" | grep '^    ' | sed 's/^    //')
[ -n "$recipe" ] || fail "no deb recipe in README.md"

work=$(mktemp -d /tmp/pelora-debbuild.XXXXXX)
started=$SECONDS
root="$work/root"
cleanup() {
    findmnt -rn -o TARGET | grep "^$work/" | sort -r | while read -r m; do umount -l "$m"; done
    rm -rf --one-file-system "$work"
}
trap cleanup EXIT

debootstrap --variant=minbase "$VERSION_CODENAME" "$root" http://deb.debian.org/debian \
    >"$work/debootstrap.log" 2>&1 || { tail -n 20 "$work/debootstrap.log"; fail "debootstrap $VERSION_CODENAME"; }
echo "clean root: $((SECONDS - started)) s"
# The working tree as it is, without build folders and ignored files.
mkdir -p "$root/src/pelora"
(cd "$SOURCE" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$root/src/pelora" || fail "copying the sources"
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc" || fail "mounting /proc in the root"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }
before=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')

printf '%s\n' "$recipe" >"$root/src/recipe.sh"
echo "the README's recipe:"
sed 's/^/    /' "$root/src/recipe.sh"
in_root bash -ec "cd /src/pelora && . /src/recipe.sh" >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "the README's recipe in the clean root"; }
after=$(in_root dpkg-query -W -f='${Status}\n' | grep -c 'install ok installed')
echo "built: $((SECONDS - started)) s, $((after - before)) packages installed for the build"

# Only build dependencies: none of the test tools came along.
for tool in xvfb wine64 clang libgtest-dev lintian g++-mingw-w64-x86-64 debootstrap libhamlib-utils; do
    in_root dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q 'install ok installed' &&
        fail "the build dependencies brought the test tool $tool"
done
debs=("$root"/src/pelora/build-deb/pelora_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} = 1 ] || fail "the recipe made no single pelora_*.deb"
deb=${debs[0]}
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes"
check_deb "$deb" ./usr/bin/pelora ./usr/bin/koravin ./usr/bin/radiosim ./usr/share/doc/pelora/changelog.gz \
    ./usr/share/icons/hicolor/48x48/apps/pelora.png
echo "PASS in $((SECONDS - started)) s"
