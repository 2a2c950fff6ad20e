#!/usr/bin/env bash
# `cmake --install` into a scratch prefix: every file in its place, the
# manual pages render, --help and --version answer without touching a port,
# a window or a file, and the installed panel plays the installed clips from
# a working directory without a wave folder (while a working directory's own
# wave folder still wins).
#   installed_tree.sh BUILD_DIR
source "$(dirname "$0")/../support/e2e.sh"
need man groff sox

prefix="$E2E_DIR/prefix"
cmake --install "$E2E_BUILD" --prefix "$prefix" >"$E2E_DIR/install.log" 2>&1 || { cat "$E2E_DIR/install.log"; fail "cmake --install"; }

# --- the files
for f in bin/pelora bin/koravin bin/radiosim \
         share/man/man1/pelora.1.gz share/man/man1/koravin.1.gz share/man/man1/radiosim.1.gz \
         share/applications/pelora.desktop share/applications/koravin.desktop \
         share/icons/hicolor/scalable/apps/pelora.svg share/icons/hicolor/48x48/apps/pelora.png \
         share/icons/hicolor/256x256/apps/pelora.png share/doc/pelora/changelog.gz \
         share/doc/pelora/README.md share/doc/pelora/copyright share/doc/pelora/pelora.cfg; do
    [ -s "$prefix/$f" ] || fail "$f is not installed"
done
clips=$(awk -F'\t' '!/^#/ && NF { n[$1 ~ /\.wav$/ ? $1 : $1 ".wav"] = 1 } END { print length(n) }' \
    "$E2E_SOURCE/tools/clips/vocabulary.tsv")
installed=$(find "$prefix/share/pelora/wave" -name '*.wav' -size +44c | wc -l)
[ "$installed" = "$clips" ] || fail "$installed clips installed, the vocabulary makes $clips"
[ -z "$(find "$prefix/share/pelora/wave" ! -name '*.wav' ! -type d)" ] || fail "other files among the clips"

# --- the manual pages render without a warning
for page in pelora koravin radiosim; do
    out=$(MANWIDTH=80 man --warnings=w -l "$prefix/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$out" ] || fail "$page(1) warns: $out"
done
keys=$(MANWIDTH=80 man -l "$prefix/share/man/man1/pelora.1.gz" 2>/dev/null | col -b)
for want in "KEYS" "Page Up, Page Down" "Mic gain with the ALC meter" "SERIAL PORTS" "--menu"; do
    grep -qF -- "$want" <<<"$keys" || fail "pelora(1) lacks '$want'"
done
# Every manual page lists each exit status its program can end with.
for page in "pelora 0 1 2" "koravin 0 1 2" "radiosim 0 1 2"; do
    set -- $page
    name=$1
    shift
    text=$(MANWIDTH=80 man -l "$prefix/share/man/man1/$name.1.gz" 2>/dev/null | col -b |
        sed -n '/^EXIT STATUS/,/^[A-Z]/p')
    for status in "$@"; do
        grep -qE "^ +$status( |$)" <<<"$text" || fail "$name(1) does not list exit status $status"
    done
done
for entry in pelora koravin; do
    file="$prefix/share/applications/$entry.desktop"
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate "$file" || fail "the desktop entry $entry is not valid"
    fi
    # The command and the icon it names are the package's own.
    command=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$file")
    [ -x "$prefix/bin/$command" ] || fail "$entry.desktop runs $command, which is not installed"
    grep -qx 'Icon=pelora' "$file" || fail "$entry.desktop names no icon pelora"
done

# --- --help and --version: no window (no display), no port, no file
quiet="$E2E_DIR/quiet"
mkdir "$quiet"
start_radio_in() {
    "$E2E_BUILD/radiosim" --link "$1/COM3" --log "$1/sim.log" --stdin-ignore >/dev/null 2>&1 &
    E2E_PIDS+=($!)
    wait_for 10 test -L "$1/COM3" || fail "radiosim made no COM3 link"
}
start_radio_in "$quiet"
write_config
cp "$E2E_DIR/pelora.cfg" "$quiet/pelora.cfg"
before=$(ls -A "$quiet" | tr '\n' ' ')
for program in pelora koravin; do
    out=$(cd "$quiet" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$prefix/bin/$program" --help 2>&1)
    [ $? = 0 ] || fail "$program --help: exit code not 0: $out"
    [[ $out == "Usage: $program [--help | --version]"* ]] || fail "$program --help printed: $out"
    out=$(cd "$quiet" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$prefix/bin/$program" --version 2>&1)
    [ $? = 0 ] || fail "$program --version: exit code not 0"
    [[ $out =~ ^$program\ [0-9][0-9a-z.]*$ ]] || fail "$program --version printed: $out"
    out=$(cd "$quiet" && env -u DISPLAY -u WAYLAND_DISPLAY timeout 5 "$prefix/bin/$program" --verbose 2>&1 >/dev/null)
    [ $? = 2 ] || fail "$program --verbose: exit code not 2"
    [[ $out == "$program: unknown argument '--verbose'"* ]] || fail "$program --verbose said: $out"
done
# Text that cannot be written is a failure, not a quiet success.
for program in pelora koravin radiosim; do
    for option in --help --version; do
        (cd "$quiet" && env -u DISPLAY timeout 5 "$prefix/bin/$program" $option >/dev/full 2>/dev/null)
        [ $? = 1 ] || fail "$program $option >/dev/full: exit code not 1"
    done
done
[ "$("$prefix/bin/radiosim" --version)" = "radiosim $("$prefix/bin/pelora" --version | cut -d' ' -f2)" ] ||
    fail "radiosim --version: $("$prefix/bin/radiosim" --version 2>&1)"
[ "$(ls -A "$quiet" | tr '\n' ' ')" = "$before" ] || fail "a file appeared: $(ls -A "$quiet")"
[ ! -s "$quiet/sim.log" ] || fail "the radio was sent: $(cat "$quiet/sim.log")"
[ ! -s "$PELORA_CLIP_LOG" ] || fail "clips were played: $(cat "$PELORA_CLIP_LOG")"

# --- the installed clips, heard through SDL's disk audio driver: without
# pelora.cfg the panel says its name, version, "configuration file not
# found" and what to do, then ends.
start_xvfb
# play_in DIR RAW: runs the installed panel in DIR, its sound into RAW;
# without pelora.cfg it cannot start, which its exit code 1 says.
play_in() {
    (cd "$1" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$2" timeout 30 "$prefix/bin/pelora") >"$E2E_DIR/pelora.out" 2>&1
    local rc=$?
    [ $rc = 1 ] || fail "the installed pelora in $1: exit code $rc"
}
# Samples that are not zero, as bytes other than 0.
loud_bytes() { tr -d '\000' <"$1" | wc -c; }
bare="$E2E_DIR/bare"
mkdir "$bare"
rm -f "$PELORA_CLIP_LOG"
play_in "$bare" "$E2E_DIR/bare.raw"
[ "$(tr '\n' ' ' <"$PELORA_CLIP_LOG")" = "pel 2 point 9 cfgnf cfghelp " ] || fail "the panel said: $(cat "$PELORA_CLIP_LOG")"
[ "$(loud_bytes "$E2E_DIR/bare.raw")" -gt 10000 ] || fail "no installed clip was heard"

# A copy of the installed tree elsewhere finds its own clips.
cp -a "$prefix" "$E2E_DIR/moved"
rm -rf "$prefix"
prefix="$E2E_DIR/moved"
play_in "$bare" "$E2E_DIR/moved.raw"
[ "$(loud_bytes "$E2E_DIR/moved.raw")" -gt 10000 ] || fail "the moved tree's clips were not heard"

# The working directory's own (here empty) wave folder wins.
mkdir "$bare/wave"
play_in "$bare" "$E2E_DIR/own.raw"
[ -s "$E2E_DIR/own.raw" ] && [ "$(loud_bytes "$E2E_DIR/own.raw")" -gt 0 ] && fail "installed clips played over an own wave folder"
echo "PASS"
