#!/usr/bin/env bash
# Runs make-clips into a scratch folder and checks the clip set it writes:
# one playable mono 16-bit PCM file per table row, the pause clip's length,
# trimmed ends, one loudness, that a second run only remakes what changed,
# that the chosen voice is kept, and that a clip recorded by hand stays.
# Exit 77 (skipped) when espeak-ng or sox is missing.
set -uo pipefail

make_clips=${1:?usage: check-make-clips.sh PATH/TO/make-clips}
vocabulary=$(dirname "$make_clips")/clips/vocabulary.tsv

for tool in espeak-ng sox soxi; do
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
gap_samples=$((rate * gap_ms / 1000))
one_ms=$((rate / 1000))

# file_of NAME: the file a clip name plays.
file_of() {
    if [[ $1 == *.wav ]]; then printf '%s' "$1"; else printf '%s.wav' "$1"; fi
}

# header FILE: the first 44 bytes as numbers, into the array h.
header() { read -r -a h <<< "$(od -A n -t u1 -v -N 44 "$1" | tr -s ' \n' '  ')"; }
le16() { echo $(( h[$1] + 256 * h[$1 + 1] )); }
le32() { echo $(( h[$1] + 256 * h[$1 + 1] + 65536 * h[$1 + 2] + 16777216 * h[$1 + 3] )); }
# RIFF, WAVE and "fmt " as bytes.
riff="82 73 70 70" wave="87 65 86 69" fmt="102 109 116 32"

# first_loud: index of the first sample of a sox .dat stream above -60 dB.
first_loud() {
    awk '!/^;/ { v = $2 < 0 ? -$2 : $2; if (v > 0.001) { print n + 0; found = 1; exit } n++ }
         END { if (!found) print -1 }'
}

checksums() { (cd "$1/wave" && md5sum -- *.wav | LC_ALL=C sort -k2); }

run() {
    local out
    out=$("$make_clips" --gap "$gap_ms" "$@" 2>&1)
    local status=$?
    printf '%s\n' "$out"
    return $status
}

a="$scratch/a"
if ! log=$(run "$a"); then
    printf '%s\n' "$log"
    fail "make-clips failed on a fresh folder"
    exit 1
fi

# Every row of the table has its file, and no file is there that no row makes.
declare -A expected=()
delay_ms=
while IFS=$'\t' read -r name words; do
    [[ -z $name || $name == \#* ]] && continue
    expected[$(file_of "$name")]=1
    if [[ $name == delay && $words =~ ^\<silence\ ([0-9]+)\ ms\>$ ]]; then
        delay_ms=${BASH_REMATCH[1]}
    fi
done < "$vocabulary"
(( ${#expected[@]} > 90 )) || fail "the table lists only ${#expected[@]} files"
for file in "${!expected[@]}"; do
    [[ -f $a/wave/$file ]] || fail "no file $file for its row"
done
for path in "$a"/wave/*.wav; do
    file=${path##*/}
    [[ -n ${expected[$file]+set} ]] || fail "$file is made but no row names it"
done

# Every file: a plain PCM WAV header, mono, 22050 Hz, 16 bits, with samples.
for path in "$a"/wave/*.wav; do
    file=${path##*/}
    header "$path"
    if (( ${#h[@]} < 44 )) || [[ "${h[*]:0:4}" != "$riff" || "${h[*]:8:4}" != "$wave" || "${h[*]:12:4}" != "$fmt" ]]; then
        fail "$file is not a RIFF WAVE file with fmt first"
        continue
    fi
    format=$(le16 20) channels=$(le16 22) sample_rate=$(le32 24) bits=$(le16 34)
    [[ $format == 1 ]] || fail "$file has format tag $format, not 1 (PCM)"
    [[ $channels == 1 ]] || fail "$file has $channels channels"
    [[ $sample_rate == "$rate" ]] || fail "$file runs at $sample_rate Hz"
    [[ $bits == 16 ]] || fail "$file has $bits bits a sample"
    samples=$(soxi -s "$path" 2>/dev/null || echo 0)
    (( samples > 0 )) || fail "$file has no samples"
done

# The pause clip: silence of the length the table states.
if [[ -z $delay_ms ]]; then
    fail "the delay row does not state <silence N ms>"
else
    samples=$(soxi -s "$a/wave/delay.wav")
    want=$((rate * delay_ms / 1000))
    (( samples >= want - one_ms && samples <= want + one_ms )) \
        || fail "delay.wav has $samples samples, want $want (${delay_ms} ms)"
    peak=$(sox "$a/wave/delay.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
    [[ $peak == 0.000000 ]] || fail "delay.wav is not silent (peak $peak)"
fi

# Spoken clips start with sound and end with exactly the gap of silence.
for path in "$a"/wave/*.wav; do
    file=${path##*/}
    [[ $file == delay.wav ]] && continue
    lead=$(sox "$path" -t dat - trim 0 0.05 | first_loud)
    (( lead >= 0 && lead <= one_ms )) \
        || fail "$file starts with $lead quiet samples"
    tail_quiet=$(sox "$path" -t dat - reverse trim 0 0.2 | first_loud)
    if (( tail_quiet < 0 )); then
        fail "$file ends with over 0.2 s of silence"
    elif (( tail_quiet < gap_samples || tail_quiet > gap_samples + one_ms )); then
        fail "$file ends with $tail_quiet quiet samples, want $gap_samples"
    fi
done

# One loudness: every spoken clip, without its gap, within half a dB of
# the others, and every peak below -1 dBFS.
for path in "$a"/wave/*.wav; do
    [[ ${path##*/} == delay.wav ]] && continue
    sox "$path" -n trim 0 "-0.$(printf '%03d' "$gap_ms")" stats 2>&1 \
        | awk -v f="${path##*/}" '/^RMS lev dB/ { r = $4 } /^Pk lev dB/ { p = $4 } END { print f, r, p }'
done > "$scratch/loudness"
read -r low high top < <(awk 'NR == 1 || $2 < lo { lo = $2 } NR == 1 || $2 > hi { hi = $2 }
                              NR == 1 || $3 > pk { pk = $3 } END { print lo, hi, pk }' "$scratch/loudness")
echo "loudness: RMS $low to $high dBFS, highest peak $top dBFS"
awk -v lo="$low" -v hi="$high" 'BEGIN { exit !(hi - lo <= 0.5) }' || fail "loudness spread $low to $high dB"
awk -v pk="$top" 'BEGIN { exit !(pk < -1) }' || fail "a peak reaches $top dBFS"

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
