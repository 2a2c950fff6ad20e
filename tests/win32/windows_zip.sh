# The Windows zip as a user gets it, sourced by run-under-wine.sh after its
# own checks (its Wine prefix, Xvfb, COM3 and helpers): cpack makes the zip
# from the cross build, it is unpacked into a fresh folder named in Cyrillic
# (no ANSI code page of Western Windows holds those letters), and from that
# folder alone koravin.exe finds build/radiosim on COM3 and writes the
# shipped pelora.cfg, then pelora.exe connects to it with the shipped clips
# and writes its memory file there. A copy in a folder named in Japanese
# then starts from that memory file.

zip_start=$SECONDS
(cd "$WIN32_BUILD" && cpack -G ZIP -B "$E2E_DIR/zip") >"$E2E_DIR/cpack.log" 2>&1 ||
    { tail -n 30 "$E2E_DIR/cpack.log"; fail "cpack of the Windows zip"; }
zips=("$E2E_DIR"/zip/pelora-*-win64.zip)
[ -f "${zips[0]}" ] || fail "cpack made no pelora-*-win64.zip"
echo "zip: ${zips[0]##*/}, $(stat -c %s "${zips[0]}") bytes"
mkdir "$E2E_DIR/unpacked"
(cd "$E2E_DIR/unpacked" && cmake -E tar xf "${zips[0]}") || fail "the zip does not unpack"
folder=$(find "$E2E_DIR/unpacked" -mindepth 1 -maxdepth 1 -type d)
[ "$(wc -l <<<"$folder")" = 1 ] || fail "the zip holds more than one folder"
mv "$folder" "$E2E_DIR/unpacked/Пелора радио" || fail "could not rename the zip's folder"
folder="$E2E_DIR/unpacked/Пелора радио"
for f in pelora.exe koravin.exe pelora.cfg README.txt LICENSE.txt; do
    [ -s "$folder/$f" ] || fail "the zip lacks $f"
done
wanted=$(awk -F'\t' '!/^#/ && NF { n[$1 ~ /\.wav$/ ? $1 : $1 ".wav"] = 1 } END { print length(n) }' \
    "$SOURCE/tools/clips/vocabulary.tsv")
[ "$(find "$folder/wave" -name '*.wav' | wc -l)" = "$wanted" ] || fail "the zip's wave folder does not hold $wanted clips"
[ -z "$(find "$folder/wave" ! -name '*.wav' ! -type d)" ] || fail "the zip's wave folder holds other files"
for f in pelora.cfg README.txt; do
    grep -q $'[^\r]$' "$folder/$f" && fail "$f has lines without CR LF"
done
# README.txt tells everything itself: the first start and every key.
for want in "First start" "Page Up, Page Down" "Mic gain with the ALC meter" "pelora.exe --menu"; do
    grep -qF -- "$want" "$folder/README.txt" || fail "README.txt lacks '$want'"
done
grep -qi 'README of the project' "$folder/README.txt" && fail "README.txt points elsewhere"
# Both programs carry a version resource (its texts are UTF-16) and the
# icon (its images are the PNGs of packaging/icons, kept whole).
for exe in "pelora.exe 2.9f" "koravin.exe 1.0d"; do
    set -- $exe
    python3 - "$folder/$1" "$2" "$SOURCE/packaging/icons/pelora-256.png" <<'PY' || fail "$1 lacks its version resource or icon"
import sys
exe = open(sys.argv[1], "rb").read()
texts = ["ProductVersion", "FileVersion", "FileDescription", "Pelora", sys.argv[2]]
missing = [t for t in texts if t.encode("utf-16-le") not in exe]
if open(sys.argv[3], "rb").read() not in exe:
    missing.append("the 256-pixel icon")
if missing:
    print("missing:", ", ".join(missing))
    sys.exit(1)
PY
done

# --help and --version reach the terminal from the GUI program too.
[ "$(cd "$folder" && "$WINE64" pelora.exe --version 2>&1 | tr -d '\r')" = "pelora 2.9f" ] || fail "pelora.exe --version"
(cd "$folder" && "$WINE64" koravin.exe --help 2>&1) | grep -q '^Usage: koravin' || fail "koravin.exe --help"
(cd "$folder" && "$WINE64" pelora.exe --frequency >/dev/null 2>&1)
[ $? = 2 ] || fail "pelora.exe with an unknown argument does not exit with 2"

# Koravin finds the radio and rewrites the shipped pelora.cfg; no sound
# device here, so each clip it finds takes its playing time, and the run
# lasts at least as long as the clips it said.
"$E2E_BUILD/radiosim" --baud 38400 --link "$E2E_DIR/COM3" --log "$E2E_DIR/zip-sim.log" --stdin-ignore \
    >"$E2E_DIR/zip-sim.out" 2>&1 &
ZIP_RADIO_PID=$!
E2E_PIDS+=($ZIP_RADIO_PID)
wait_for 10 test -L "$E2E_DIR/COM3" || fail "radiosim made no COM3 link"
shipped_comments=$(sed -n '9,19p' "$folder/pelora.cfg")
rm -f "$PELORA_CLIP_LOG"
finder_start=$(date +%s%N)
(cd "$folder" && timeout 120 "$WINE64" koravin.exe) </dev/null >"$E2E_DIR/zip-koravin.out" 2>&1 || fail "koravin.exe from the zip"
finder_ms=$((($(date +%s%N) - finder_start) / 1000000))
config=$(find "$folder" -maxdepth 1 -iname pelora.cfg)
[ "$(sed -n '1,2p' "$config" | tr -d '\r' | tr '\n' ' ')" = "com=3 speed=38400 " ] ||
    fail "koravin.exe wrote: $(head -n 2 "$config")"
[ "$(sed -n '9,19p' "$config")" = "$shipped_comments" ] || fail "koravin.exe lost the comments of pelora.cfg"
said_ms=0
while read -r clip; do
    file=$clip
    [[ $file == *.wav ]] || file=$file.wav
    ms=$(soxi -D "$folder/wave/$file" 2>/dev/null | awk '{ printf "%d", $1 * 1000 }')
    said_ms=$((said_ms + ${ms:-0}))
done <"$PELORA_CLIP_LOG"
echo "koravin.exe from the zip: $finder_ms ms, its clips $said_ms ms"
((said_ms > 3000 && finder_ms >= said_ms - 100)) || fail "koravin.exe did not play the zip's clips"

# zip_panel FOLDER NAME: pelora.exe from FOLDER until it has said
# "connected", with its standard error in zip-pelora-NAME.out; then
# close_zip_panel ends it with the close box and checks what it wrote.
zip_panel() {
    rm -f "$PELORA_CLIP_LOG"
    (cd "$1" && exec "$WINE64" pelora.exe) >"$E2E_DIR/zip-pelora-$2.out" 2>&1 &
    ZIP_PELORA_PID=$!
    E2E_PIDS+=($ZIP_PELORA_PID)
    wait_for 60 has_window || fail "pelora.exe from the $2 folder opened no window"
    wait_for 60 clip_log_has connected || fail "pelora.exe from the $2 folder did not connect"
}
close_zip_panel() {
    "$E2E_BUILD/x11_close" "$(pelora_window)" 2>/dev/null || send_keys alt+F4
    wait_exit "$ZIP_PELORA_PID" 30 || fail "pelora.exe from the $2 folder did not end"
    [ "$EXIT_CODE" = 0 ] || fail "pelora.exe from the $2 folder: exit code $EXIT_CODE"
    # Its clips and files were all found where they are.
    grep -qi 'missing' "$E2E_DIR/zip-pelora-$2.out" && fail "pelora.exe missed a file: $(cat "$E2E_DIR/zip-pelora-$2.out")"
    grep -qx clipmiss "$PELORA_CLIP_LOG" && fail "pelora.exe in the $2 folder missed a clip"
    grep -q '^PELORA v2.3c   2.9f 6' "$1/savmem.dat" || fail "the $2 folder's memory file does not hold 20 m"
}

# The panel from the same folder, with the configuration Koravin wrote: it
# starts on the default 40 m and is sent to 20 m, which its memory file
# keeps.
zip_panel "$folder" Cyrillic
send_keys F1
wait_for 10 grep -q ' PA1;$' "$E2E_DIR/zip-sim.log" || fail "F1 sent no PA1 from the zip's panel"
send_keys b 6
wait_for 10 grep -q ' FA00014[0-9]*;$' "$E2E_DIR/zip-sim.log" || fail "B 6 sent no 20 m frequency"
# The band saved is that of the radio's last answer: wait until a query
# after the tune has been answered (a second one has been asked).
polls_since_tune() { sed -n '/ FA00014[0-9]*;$/,$p' "$E2E_DIR/zip-sim.log" | grep -c ' FA;$'; }
wait_for 10 eval '(( $(polls_since_tune) >= 2 ))' || fail "the panel did not ask the frequency after B 6"
close_zip_panel "$folder" Cyrillic

# A copy in a folder named in Japanese starts from the memory file it holds:
# the start-up tune is 20 m, not the default 40 m.
japanese="$E2E_DIR/unpacked/ペローラ"
cp -a "$folder" "$japanese" || fail "could not copy the folder"
sim_lines=$(wc -l <"$E2E_DIR/zip-sim.log")
zip_panel "$japanese" Japanese
first=$(tail -n +"$((sim_lines + 1))" "$E2E_DIR/zip-sim.log" | awk '{ print $2 }' | head -n 1)
[[ $first == FA00014* ]] || fail "the Japanese folder's start-up tune: $first (its memory file was not read)"
close_zip_panel "$japanese" Japanese
[ "$japanese/savmem.dat" -nt "$folder/savmem.dat" ] || fail "no memory file written in the Japanese folder"
kill "$ZIP_RADIO_PID" 2>/dev/null
echo "zip: $((SECONDS - zip_start)) s, from folders named in Cyrillic and Japanese"
