#!/usr/bin/env bash
# Keys at 50 a second for 60 s, drawn from the whole key map: the panel
# keeps at most 16 keys waiting and drops the rest until none wait, so it
# falls quiet soon after the flood and its memory does not grow with it.
# Prints the keys typed and dropped, the time to fall quiet, and memory.
source "$(dirname "$0")/../support/e2e.sh"
source "$(dirname "$0")/faults.sh"
seconds=${2:-60}

start_connected_panel
speech_settles 30 || fail "the panel did not fall quiet after first contact"
rss_before=$(rss_kb "$PELORA_PID")
mapfile -t keys < <(random_keys $((seconds * 50)))
w=$(pelora_window)
xdotool windowfocus --sync "$w" >/dev/null 2>&1 || true
start=$SECONDS
xdotool key --delay 20 "${keys[@]}"
typed_in=$((SECONDS - start))
rss_flood=$(rss_kb "$PELORA_PID")
alive "$PELORA_PID" || fail "the panel ended during the flood: $(tail -n 5 "$E2E_DIR/pelora.out")"
end_of_typing=$SECONDS
falls_quiet 300 || fail "the panel did not fall quiet within 300 s of the flood"
quiet_after=$((SECONDS - end_of_typing - 2))
rss_after=$(rss_kb "$PELORA_PID")
dropped=$(grep -o '^pelora: [0-9]* keys typed ahead' "$E2E_DIR/pelora.out" | awk '{s += $2} END {print s + 0}')
echo "typed ${#keys[@]} keys in ${typed_in} s; dropped $dropped; quiet ${quiet_after} s after the last key"
echo "RSS: ${rss_before} KiB before, ${rss_flood} KiB at the end of the flood, ${rss_after} KiB after"
[ "$dropped" -gt 0 ] || fail "a flood of ${#keys[@]} keys dropped none"
survived
closes_cleanly
echo "PASS"
