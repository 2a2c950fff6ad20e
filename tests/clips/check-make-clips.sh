#!/usr/bin/env bash
# Checks the clip set make-clips writes: one playable mono 16-bit PCM file
# per table row, the pause clip's length, trimmed ends, one loudness, that a
# second run only remakes what changed, that the chosen voice is kept, and
# that a clip recorded by hand stays.
#   check-make-clips.sh PATH/TO/make-clips [BUILT_CLIP_FOLDER]
# The whole set is the one the build made with make-clips (its folder given
# as BUILT_CLIP_FOLDER), copied; without it, it is made here. A small table
# is made into a fresh folder either way.
# Exit 77 (skipped) when espeak-ng, sox or python3 is missing.
set -uo pipefail

make_clips=${1:?usage: check-make-clips.sh PATH/TO/make-clips [BUILT_CLIP_FOLDER]}
built=${2:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
vocabulary=$(dirname "$make_clips")/clips/vocabulary.tsv
python=${PYTHON:-python3}

for tool in espeak-ng sox soxi "$python"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/check-make-clips.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rate=22050
gap_ms=30

# file_of NAME: the file a clip name plays.
file_of() {
    if [[ $1 == *.wav ]]; then printf '%s' "$1"; else printf '%s.wav' "$1"; fi
}

checksums() { (cd "$1/wave" && md5sum -- *.wav | LC_ALL=C sort -k2); }

run() {
    local out
    out=$("$make_clips" --gap "$gap_ms" "$@" 2>&1)
    local status=$?
    printf '%s\n' "$out"
    return $status
}

# expected_files TABLE: the files its rows make, one a line; delay_ms of
# TABLE: the length its delay row states.
expected_files() {
    awk -F'\t' '!/^#/ && NF { print ($1 ~ /\.wav$/ ? $1 : $1 ".wav") }' "$1" | LC_ALL=C sort -u
}
delay_ms_of() {
    sed -n 's/^delay\t<silence \([0-9]*\) ms>$/\1/p' "$1"
}

# check_folder DIR TABLE: DIR/wave holds a file for every row of TABLE and
# no other, each a sound file as clip_files.py checks it.
check_folder() {
    local dir=$1 table=$2 delay_ms line
    delay_ms=$(delay_ms_of "$table")
    [[ -n $delay_ms ]] || { fail "the delay row of $table does not state <silence N ms>"; return; }
    while IFS= read -r line; do
        [[ $line == '<'* ]] && fail "no file ${line#< } for its row"
        [[ $line == '>'* ]] && fail "${line#> } is made but no row names it"
    done < <(diff <(expected_files "$table") <(cd "$dir/wave" && ls -- *.wav | LC_ALL=C sort))
    while IFS= read -r line; do
        echo "$line"
        [[ $line == FAIL:* ]] && failures=$((failures + 1))
    done < <("$python" "$here/clip_files.py" "$dir/wave" "$rate" "$gap_ms" "$delay_ms" 2>&1 || echo "FAIL: clip_files.py could not check $dir/wave")
}

# --- a small table into a fresh folder
small="$scratch/small.tsv"
printf '%s\n' '# a table of four files' $'delay\t<silence 250 ms>' $'on\ton' $'on.wav\t<same file as on>' \
    $'cfgnf\tconfiguration file not found' $'2\ttwo' >"$small"
if ! log=$(run --vocabulary "$small" "$scratch/fresh"); then
    printf '%s\n' "$log"
    fail "make-clips failed on a fresh folder"
    exit 1
fi
[[ $log == *"made 4 of 4 clips"* ]] || fail "a fresh folder: $log"
check_folder "$scratch/fresh" "$small"

# --- the whole table: the build's set, brought up to date, or made here
a="$scratch/a"
if [[ -n $built && -f $built/wave/.make-clips.stamps ]]; then
    cp -a "$built" "$a"
    echo "the whole set: copied from $built"
fi
if ! log=$(run "$a"); then
    printf '%s\n' "$log"
    fail "make-clips failed on the whole table"
    exit 1
fi
echo "$log"
(( $(expected_files "$vocabulary" | wc -l) > 90 )) || fail "the table lists only $(expected_files "$vocabulary" | wc -l) files"
check_folder "$a" "$vocabulary"

# The spoken help in topics: the menu and each topic under 20 seconds at
# the default rate; the whole help stays.
for clip in helpmenu help1 help2 help3 help4 help5 help6 help7 help8; do
    samples=$(soxi -s "$a/wave/$clip.wav" 2>/dev/null || echo 0)
    seconds=$(awk -v s="$samples" -v r="$rate" 'BEGIN { printf "%.1f", s / r }')
    echo "help topic $clip: $seconds s"
    (( samples > 0 && samples < 20 * rate )) || fail "$clip.wav lasts $seconds s, not under 20 s"
done
whole=$(soxi -s "$a/wave/help.wav" 2>/dev/null || echo 0)
echo "the whole help: $(awk -v s="$whole" -v r="$rate" 'BEGIN { printf "%.1f", s / r }') s"

# The speaking rate reaches espeak-ng: a faster rate gives a shorter clip.
run --rate 330 --only cfgnf "$scratch/fast" >/dev/null || fail "make-clips --rate 330 failed"
normal=$(soxi -s "$a/wave/cfgnf.wav")
fast=$(soxi -s "$scratch/fast/wave/cfgnf.wav" 2>/dev/null || echo "$normal")
(( fast * 10 < normal * 8 )) || fail "cfgnf.wav is $fast samples at 330 wpm, $normal at 220"
[[ ! -e $scratch/fast/wave/ok.wav ]] || fail "--only cfgnf also made ok.wav"

# The rate is kept beside the clips: a later run without --rate speaks at 330.
run --only ok "$scratch/fast" >/dev/null || fail "make-clips --only ok without a rate failed"
run --rate 330 --only ok "$scratch/fast2" >/dev/null || fail "make-clips --rate 330 --only ok failed"
cmp -s "$scratch/fast/wave/ok.wav" "$scratch/fast2/wave/ok.wav" || fail "a run without --rate forgot rate 330"
grep -qx 'rate=330' "$scratch/fast/wave/voice.cfg" || fail "voice.cfg: $(cat "$scratch/fast/wave/voice.cfg")"

# A second run with nothing changed remakes nothing.
checksums "$a" > "$scratch/before"
log=$(run "$a") || fail "second run failed"
[[ $log == *"made 0 of"* ]] || fail "second run remade clips: $log"
checksums "$a" | cmp -s - "$scratch/before" || fail "second run changed files"

# A recording put in by hand stays through a new rate and --only, and only
# --force replaces it.
cp "$a/wave/delay.wav" "$a/wave/ok.wav"
hand=$(md5sum < "$a/wave/ok.wav")
run --only ok "$a" >/dev/null || fail "--only ok on a hand recording failed"
[[ $(md5sum < "$a/wave/ok.wav") == "$hand" ]] || fail "--only ok replaced the hand-made ok.wav"
cp -r "$a" "$scratch/rerated"
log=$(run --rate 300 --only ok --only cfgnf "$scratch/rerated") || fail "a new rate with a hand recording failed"
[[ $log == *"made 1 of"*"1 of your own"* && $log == *"your own recording of ok.wav"* ]] || fail "a new rate: $log"
[[ $(md5sum < "$scratch/rerated/wave/ok.wav") == "$hand" ]] || fail "a new rate replaced the hand-made ok.wav"
run --force --only ok "$a" >/dev/null || fail "--force --only ok failed"
cmp -s <(checksums "$a") "$scratch/before" || fail "--force --only ok did not give back the same ok.wav"

# Stamps written before checksums were kept: a file newer than them was
# put in by hand after that run.
cut -f1,2 "$a/wave/.make-clips.stamps" > "$scratch/old-stamps"
cp "$scratch/old-stamps" "$a/wave/.make-clips.stamps"
cp "$a/wave/delay.wav" "$a/wave/ok.wav"
touch -d '+2 seconds' "$a/wave/ok.wav"
log=$(run --force --only 1 "$a") || fail "run over old stamps failed"
run --only ok "$a" >/dev/null || fail "--only ok over old stamps failed"
[[ $(md5sum < "$a/wave/ok.wav") == "$hand" ]] || fail "over old stamps --only ok replaced a newer hand-made ok.wav"
run --force --only ok "$a" >/dev/null || fail "--force --only ok failed"

# Changing one row's words remakes that clip and no other.
sed 's/^ok\t.*/ok\tall right/' "$vocabulary" > "$scratch/changed.tsv"
log=$(run --vocabulary "$scratch/changed.tsv" "$a") || fail "run with a changed row failed"
[[ $log == *"made 1 of"* ]] || fail "a changed row remade more or less than one clip: $log"
cmp -s <(checksums "$a" | grep -v ' ok\.wav$') <(grep -v ' ok\.wav$' "$scratch/before") \
    || fail "a changed row for ok changed other files"
cmp -s <(checksums "$a" | grep ' ok\.wav$') <(grep ' ok\.wav$' "$scratch/before") \
    && fail "a changed row for ok left ok.wav as it was"

# A broken table is refused before anything is written.
bad_tables=(
    "duplicate name|on	on
on	again|listed twice"
    "row without a TAB|on on|no TAB"
    "reference to a missing row|on.wav	<same file as onn>|has no row"
    "reference across files|off	off
on.wav	<same file as off>|different files"
    "unknown directive|delay	<pause 300 ms>|unknown directive"
    "name with a slash|../on	on|cannot be a clip name"
    "two rows for one file|on	on
on.wav	on|both make on.wav"
)
for case in "${bad_tables[@]}"; do
    IFS='|' read -r title table message <<< "${case//$'\n'/$'\x1f'}"
    printf '%s\n' "${table//$'\x1f'/$'\n'}" > "$scratch/bad.tsv"
    out=$("$make_clips" --vocabulary "$scratch/bad.tsv" "$scratch/bad" 2>&1)
    status=$?
    (( status == 2 )) || fail "$title: exit $status, want 2"
    [[ $out == *"$message"* ]] || fail "$title: message '$out' lacks '$message'"
    [[ ! -e $scratch/bad ]] || fail "$title: wrote $scratch/bad"
    rm -rf "$scratch/bad"
done

# A voice choice that cannot be used is refused, and the folder keeps its own.
checksums "$a" > "$scratch/before-refused"
bad_settings=(
    "--rate 2000|outside espeak-ng's"
    "--rate fast|not a whole number"
    "--voice ../../x|cannot be an espeak-ng voice"
    "--voice nosuchvoice|has no voice"
    "--gap 5000|at most 999"
)
for case in "${bad_settings[@]}"; do
    IFS='|' read -r args message <<< "$case"
    # shellcheck disable=SC2086 # the options are two words
    out=$("$make_clips" $args "$a" 2>&1)
    status=$?
    (( status == 2 )) || fail "$args: exit $status, want 2"
    [[ $out == *"$message"* ]] || fail "$args: message '$out' lacks '$message'"
done
cmp -s <(checksums "$a") "$scratch/before-refused" || fail "a refused setting changed clips"
grep -qx 'rate=220' "$a/wave/voice.cfg" || fail "a refused setting changed voice.cfg"
printf 'rate=220\nspeed=300\n' > "$scratch/fast/wave/voice.cfg"
out=$("$make_clips" "$scratch/fast" 2>&1)
(( $? == 2 )) && [[ $out == *"voice.cfg:2: expected rate=, voice= or gap="* ]] || fail "a damaged voice.cfg: $out"

if (( failures > 0 )); then
    echo "$failures checks failed"
    exit 1
fi
echo "clip set checks passed"
