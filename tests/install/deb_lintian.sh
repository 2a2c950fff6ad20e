#!/usr/bin/env bash
# lintian on the Debian package that cpack makes from this build, as a
# distribution would check it: no error and no warning. Prints every tag,
# the informational ones too, and the package's sizes.
#   deb_lintian.sh BUILD_DIR
# Exit 77 (skipped) when a tool is missing.
set -u
BUILD=$(cd "${1:?usage: deb_lintian.sh BUILD_DIR}" && pwd)

skip() { echo "SKIP: $*"; exit 77; }
fail() { echo "FAIL: $*"; exit 1; }
for tool in cpack lintian dpkg-deb dpkg-shlibdeps; do
    command -v "$tool" >/dev/null || skip "$tool is missing (tools/install-deps --test)"
done

work=$(mktemp -d /tmp/pelora-lintian.XXXXXX)
trap 'rm -rf "$work"' EXIT
(cd "$BUILD" && cpack -G DEB -B "$work") >"$work/cpack.log" 2>&1 || { tail -n 30 "$work/cpack.log"; fail "cpack"; }
debs=("$work"/pelora_*.deb)
[ -f "${debs[0]}" ] && [ ${#debs[@]} = 1 ] || fail "cpack made no single pelora_*.deb"
deb=${debs[0]}
echo "package: ${deb##*/}, $(stat -c %s "$deb") bytes, installed $(dpkg-deb -f "$deb" Installed-Size) KiB"
for field in Maintainer Homepage Suggests Depends; do
    echo "$field: $(dpkg-deb -f "$deb" "$field")"
done

# --fail-on: errors and warnings fail, the informational tags are shown.
lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.out" 2>&1
status=$?
cat "$work/lintian.out"
[ $status = 0 ] || fail "lintian found errors or warnings (exit $status)"
echo "PASS: lintian shows no error or warning"
