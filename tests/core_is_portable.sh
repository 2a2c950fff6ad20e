#!/usr/bin/env bash
# The core reaches the operating system only through platform/platform.h:
# no system, SDL or back-end header may be included from its folders.
src=${1:?source directory}/src
folders="core|radio|speech|memory|link|keys|control|shell|finder"
bad=$(grep -rnE '^\s*#\s*include\s*[<"]' "$src"/{core,radio,speech,memory,link,keys,control,shell,finder} |
      grep -vE '#\s*include\s*<[a-z_]+>' |
      grep -vE "#\s*include\s*\"($folders)/[a-z_0-9]+\.h\"" |
      grep -vE '#\s*include\s*"platform/platform\.h"')
if [ -n "$bad" ]; then
    echo "includes outside the standard library and the core:"
    echo "$bad"
    exit 1
fi
echo "the core includes only standard headers, its own and platform/platform.h"
