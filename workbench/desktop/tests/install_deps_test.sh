#!/usr/bin/env bash
# Checks how scripts/install-deps shares the machine with another package
# manager, with stand-ins for apt-get and dpkg-query (nothing is installed)
# and apt's locks in a folder of the test's own (APT_CONFIG):
#   install_deps_test.sh <source folder>
# - a lock held by a process of the test's own for a few seconds: it waits,
#   says so in one line naming the process and the lock, and runs apt-get
#   only once the lock is free;
# - a lock held past the wait's bound: it refuses in a line naming the
#   process, having run no apt-get, within the bound;
# - a download failing for a moment: apt-get is tried again, three times at
#   most, and a third failure is refused;
# - --list prints a set's names and installs nothing.
set -euo pipefail
source_dir=$1
install_deps=$source_dir/scripts/install-deps

source "$(dirname "$0")/checks.sh"

mkdir -p "$tmp/bin" "$tmp/dpkg" "$tmp/lists" "$tmp/archives"
: > "$tmp/dpkg/status"
cat > "$tmp/apt.conf" << EOF
Dir::State::status "$tmp/dpkg/status";
Dir::State::lists "$tmp/lists/";
Dir::Cache::archives "$tmp/archives/";
EOF
lock=$tmp/dpkg/lock-frontend
: > "$lock"

# Stand-ins: no package is installed; apt-get notes each call, whether the
# lock was free then, and fails its first $ORVEL_TEST_APT_FAILURES calls.
printf '#!/usr/bin/env bash\nexit 1\n' > "$tmp/bin/dpkg-query"
printf '#!/usr/bin/env bash\nexec "$@"\n' > "$tmp/bin/sudo"
cat > "$tmp/bin/apt-get" << 'EOF'
#!/usr/bin/env bash
calls=$(($(wc -l < "$ORVEL_TEST_DIR/calls") + 1))
held=free
grep -q " $(stat -c %i "$ORVEL_TEST_DIR/dpkg/lock-frontend") " <(awk '{ n = split($6, id, ":"); print " " id[n] " " }' /proc/locks) &&
  held=held
echo "$held $*" >> "$ORVEL_TEST_DIR/calls"
[ "$calls" -gt "${ORVEL_TEST_APT_FAILURES:-0}" ] || exit 100
EOF
chmod +x "$tmp/bin/"*

# hold: a process of the test's own takes the lock as dpkg does (a POSIX
# lock) and keeps it until the file $tmp/release is there (a minute at most);
# returns once it holds it.
hold() {
  rm -f "$tmp/held" "$tmp/release"
  python3 -c '
import fcntl, os, sys, time
with open(sys.argv[1], "w") as lock:
    fcntl.lockf(lock, fcntl.LOCK_EX)
    open(sys.argv[2], "w").close()
    end = time.monotonic() + 60
    while not os.path.exists(sys.argv[3]) and time.monotonic() < end:
        time.sleep(0.05)
' "$lock" "$tmp/held" "$tmp/release" &
  holder=$!
  while [ ! -e "$tmp/held" ]; do sleep 0.1; done
}

# run <label> [variable=value...]: scripts/install-deps program with the
# stand-ins, in the background; start_run's status, standard error and the
# apt-get calls in $tmp/<label>.*
start_run() {
  local label=$1
  shift
  : > "$tmp/calls"
  (
    status=0
    env PATH="$tmp/bin:$PATH" APT_CONFIG="$tmp/apt.conf" ORVEL_TEST_DIR="$tmp" ORVEL_APT_RETRY_PAUSE=0 "$@" \
      "$install_deps" program > "$tmp/$label.out" 2> "$tmp/$label.err" || status=$?
    cp "$tmp/calls" "$tmp/$label.calls"
    echo "$status" > "$tmp/$label.status"
  ) &
  running=$!
}
run() {
  start_run "$@"
  wait "$running"
}
# said <label> <text>: waits (a minute at most) until the run's standard
# error holds the text.
said() {
  local i
  for ((i = 0; i < 600; i++)); do
    ! grep -qF -- "$2" "$tmp/$1.err" 2> /dev/null || return 0
    sleep 0.1
  done
  return 1
}

program_packages=$("$install_deps" --list program | tr '\n' ' ')
check "--list program names cmake and Qt" grep -q '^cmake .*qt6-base-dev ' <<< "$program_packages"

# Held for a few seconds: waited for, then installed.
hold
start_run held
check "a held lock: the run says it waits" said held "waiting for it (up to 10 min 0 s)"
sleep 2
expect "a held lock: no apt-get while it is held" "" "$(cat "$tmp/calls")"
touch "$tmp/release"
wait "$holder"
wait "$running"
expect "a held lock: the status" 0 "$(cat "$tmp/held.status")"
expect "a held lock: one line" 1 "$(wc -l < "$tmp/held.err")"
check "a held lock: the line names the process and the lock: $(cat "$tmp/held.err")" \
  grep -q "process $holder (python3) holds $lock; waiting for it (up to 10 min 0 s)" "$tmp/held.err"
expect "a held lock: apt-get ran with the lock free, updating then installing" \
  "free update --error-on=any;free install -y --no-install-recommends ${program_packages% }" \
  "$(sed 's/-o DPkg::Lock::Timeout=[0-9]* //' "$tmp/held.calls" | paste -sd ';')"
check "a held lock: apt waits for the lock itself no longer than the wait has left" \
  grep -Eq '^free -o DPkg::Lock::Timeout=(5[0-9][0-9]|600) update' "$tmp/held.calls"

# Held past the bound: refused, nothing run.
hold
begin=$(date +%s)
run refused ORVEL_APT_LOCK_WAIT=2
seconds=$(($(date +%s) - begin))
touch "$tmp/release"
wait "$holder"
expect "a lock held past the bound: the status" 1 "$(cat "$tmp/refused.status")"
check "a lock held past the bound: refused within it ($seconds s)" test "$seconds" -ge 2 -a "$seconds" -le 30
check "a lock held past the bound: the refusal names the process: $(cat "$tmp/refused.err")" \
  grep -q "process $holder (python3) still holds $lock after 0 min 2 s of waiting, so nothing was installed" \
  "$tmp/refused.err"
expect "a lock held past the bound: apt-get never ran" "" "$(cat "$tmp/refused.calls")"

# A download failing for a moment, and one failing for good.
run flaky ORVEL_TEST_APT_FAILURES=2
expect "two failed downloads: the status" 0 "$(cat "$tmp/flaky.status")"
expect "two failed downloads: apt-get runs" 4 "$(wc -l < "$tmp/flaky.calls")"
check "two failed downloads: each said" grep -q "apt-get update failed (status 100, try 2 of 3)" "$tmp/flaky.err"
run broken ORVEL_TEST_APT_FAILURES=3
expect "three failed downloads: the status" 1 "$(cat "$tmp/broken.status")"
expect "three failed downloads: apt-get runs" 3 "$(wc -l < "$tmp/broken.calls")"
check "three failed downloads: refused" grep -q "apt-get update failed three times (status 100)" "$tmp/broken.err"

finish
