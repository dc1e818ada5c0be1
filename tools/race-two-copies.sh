#!/usr/bin/env bash
# Two copies of the program on one project, measured from outside: each trial starts two
# real processes (the test binary's project driver, which runs the program's own Save and
# Open commands) that meet within a millisecond on "two.bar", then opens the project once
# more. Counts mixed sets and "saved" messages that are not true.
#
#   tools/race-two-copies.sh [TRIALS] [PAUSE_MS] [LATER_MS] [BINARY]
#
# PAUSE_MS holds each switch of the files that long before each rename (0: as in use);
# the second copy starts LATER_MS after the first (0: both at once).
#
# Run by the superuser, two settings meet copies of other users:
#   RUN_AS=<user>        the copies run as that user, each trial's home folder theirs;
#   FOREIGN_LOCK=<owner> before each race the project folder holds a lock file of that
#                        owner (mode FOREIGN_LOCK_MODE, 0644 when not set), as a copy of
#                        that user leaves it when it is killed while it holds the folder;
#   FOREIGN_LOCK_STAYS=1 the project folder is then that owner's, shared and sticky, so
#                        no copy can remove the lock file: each one locks it as it finds it.
set -uo pipefail
trials=${1:-100}
pause=${2:-0}
later=${3:-0}
binary=${4:-"$(dirname "$0")/../build/lintavo_tests"}
export QT_QPA_PLATFORM=offscreen
saved_msg="message: The data was saved correctly"

now_ms() { date +%s%3N; }
run_as=${RUN_AS:-}
foreign_lock=${FOREIGN_LOCK:-}
foreign_lock_mode=${FOREIGN_LOCK_MODE:-0644}
binary=$(realpath "$binary")
drive() {
  if [ -n "$run_as" ]; then
    runuser -u "$run_as" -- env HOME="$home" QT_QPA_PLATFORM=offscreen "$binary" --project-driver "$@"
  else
    HOME="$home" "$binary" --project-driver "$@"
  fi
}
leave_foreign_lock() {
  [ -n "$foreign_lock" ] || return 0
  install -o "$foreign_lock" -m "$foreign_lock_mode" /dev/null "$home/Documents/LintavoOpen/project/.lintavo-lock"
  if [ "${FOREIGN_LOCK_STAYS:-0}" = 1 ]; then
    chown "$foreign_lock" "$home/Documents/LintavoOpen/project"
    chmod 1777 "$home/Documents/LintavoOpen/project"
  fi
}
words_of() { grep '^opened ' <<<"$1" | cut -d' ' -f2; }
whole() { [[ "$1" =~ ^(A{7}|B{7}|C{7})$ ]]; }

declare -A count
for scenario in save-save save-open; do
  for key in trials mixed false_saved saved other_messages; do count[$scenario.$key]=0; done
done
others=()

for ((t = 1; t <= trials; t++)); do
  for scenario in save-save save-open; do
    home=$(mktemp -d)
    [ -n "$run_as" ] && chown "$run_as" "$home"
    drive save A 0 >/dev/null
    leave_foreign_lock
    start=$(($(now_ms) + 400))
    if [ "$scenario" = save-save ]; then
      drive save B "$start" "$pause" >"$home/out1" &
      drive save C $((start + later)) "$pause" >"$home/out2" &
    else
      drive save B "$start" "$pause" >"$home/out1" &
      drive open A $((start + later)) "$pause" >"$home/out2" &
    fi
    wait
    # A foreign lock file still there (no copy could open it) is taken away for the last open.
    lock="$home/Documents/LintavoOpen/project/.lintavo-lock"
    if [ -n "$foreign_lock" ] && [ "${FOREIGN_LOCK_STAYS:-0}" != 1 ] && [ -e "$lock" ] \
      && [ "$(stat -c %U "$lock")" = "$foreign_lock" ]; then rm -f "$lock"; fi
    final=$(words_of "$(drive open A 0)")
    out1=$(cat "$home/out1")
    out2=$(cat "$home/out2")
    count[$scenario.trials]=$((count[$scenario.trials] + 1))
    whole "$final" || count[$scenario.mixed]=$((count[$scenario.mixed] + 1))
    if [ "$scenario" = save-open ]; then
      opened=$(words_of "$out2")
      # The opener sees the old set or the new one, whole (or nothing, told why).
      if [ "$opened" != "-------" ] && ! whole "$opened"; then count[$scenario.mixed]=$((count[$scenario.mixed] + 1)); fi
      if [ "$out1" = "$saved_msg" ]; then
        count[$scenario.saved]=$((count[$scenario.saved] + 1))
        [ "$final" = BBBBBBB ] || count[$scenario.false_saved]=$((count[$scenario.false_saved] + 1))
      fi
      grep '^message: ' <<<"$out2" | grep -q . && { count[$scenario.other_messages]=$((count[$scenario.other_messages] + 1)); others+=("$scenario opener: $(grep '^message: ' <<<"$out2" | head -1)"); }
      [ "$out1" = "$saved_msg" ] || { count[$scenario.other_messages]=$((count[$scenario.other_messages] + 1)); others+=("$scenario saver: ${out1//$home/<home>}"); }
    else
      for out in "$out1" "$out2"; do
        if [ "$out" = "$saved_msg" ]; then
          count[$scenario.saved]=$((count[$scenario.saved] + 1))
        else
          count[$scenario.other_messages]=$((count[$scenario.other_messages] + 1))
          others+=("$scenario: ${out//$home/<home>}")
        fi
      done
      # Both said saved: the set must be whole and one of theirs (the later one's).
      if [ "$out1" = "$saved_msg" ] && [ "$out2" = "$saved_msg" ] && [ "$final" != BBBBBBB ] && [ "$final" != CCCCCCC ]; then
        count[$scenario.false_saved]=$((count[$scenario.false_saved] + 1))
      fi
      if [ "$out1" = "$saved_msg" ] && [ "$out2" != "$saved_msg" ] && [ "$final" != BBBBBBB ]; then
        count[$scenario.false_saved]=$((count[$scenario.false_saved] + 1))
      fi
      if [ "$out2" = "$saved_msg" ] && [ "$out1" != "$saved_msg" ] && [ "$final" != CCCCCCC ]; then
        count[$scenario.false_saved]=$((count[$scenario.false_saved] + 1))
      fi
    fi
    rm -rf "$home"
  done
done

for scenario in save-save save-open; do
  echo "$scenario: trials ${count[$scenario.trials]}, mixed sets ${count[$scenario.mixed]}," \
    "\"saved\" messages ${count[$scenario.saved]} of which untrue ${count[$scenario.false_saved]}," \
    "runs with another message ${count[$scenario.other_messages]}"
done
if [ ${#others[@]} -gt 0 ]; then printf '%s\n' "${others[@]}" | sort | uniq -c | sort -rn | head -10; fi
