#!/usr/bin/env bash
# The includes of src/ point down the layers (tools/check-layers), and the
# check itself fails on an include that points up.
top=${1:?source directory}
"$top/tools/check-layers" "$top/src" || exit 1

planted=$(mktemp -d)
trap 'rm -rf "$planted"' EXIT
mkdir -p "$planted"/{core,link,keys,finder}
printf '#include "core/panel.h"\n' >"$planted/link/transport.cpp"
printf '#include "keys/key_dispatcher.h"\n' >"$planted/link/polling.cpp"
printf '#include "link/transport.h"\n' >"$planted/finder/scan.cpp"
printf '#include "panel.h"\n' >"$planted/core/text.cpp"
out=$("$top/tools/check-layers" "$planted") && { echo "the check passed a tree with upward includes"; exit 1; }
for expected in 'link/polling.cpp:1: link/ includes "keys/key_dispatcher.h"' \
                'finder/scan.cpp:1: finder/ includes "link/transport.h"' \
                'core/text.cpp:1: "panel.h" names no folder'; do
    grep -qF "$expected" <<<"$out" || { echo "the check missed: $expected"; echo "$out"; exit 1; }
done
grep -q 'link/transport.cpp' <<<"$out" && { echo "the check refused a downward include"; echo "$out"; exit 1; }
echo "the check refuses upward includes"
