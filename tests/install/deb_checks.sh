# What every .deb of Pelora must hold, however it was built; sourced by the
# package tests after they define fail.
#   check_deb DEB FILE...   Depends names the run-time libraries, and the
#                           package holds each FILE (as "./usr/bin/pelora")
check_deb() {
    local deb=$1 depends lib f listing
    shift
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libfontconfig1 libstdc++6 libc6; do
        [[ $depends == *"$lib"* ]] || fail "Depends lacks $lib: $depends"
    done
    listing=$(dpkg-deb -c "$deb" | awk '{ print $6 }')
    for f in "$@"; do
        grep -qx -- "$f" <<<"$listing" || fail "the package lacks $f"
    done
}
