#!/usr/bin/env bash
# The core reaches the operating system only through platform/platform.h:
# no system, SDL or back-end header may be included from its folders.
src=${1:?source directory}/src
bad=$(grep -rnE '^\s*#\s*include\s*[<"]' "$src"/{shell,link,speech,keys,memory,finder,control} |
      grep -vE '#\s*include\s*<[a-z_]+>' |
      grep -vE '#\s*include\s*"(shell|link|speech|keys|memory|finder|control)/[a-z_]+\.h"' |
      grep -vE '#\s*include\s*"platform/platform\.h"')
if [ -n "$bad" ]; then
    echo "includes outside the standard library and the core:"
    echo "$bad"
    exit 1
fi
echo "the core includes only standard headers, its own and platform/platform.h"
