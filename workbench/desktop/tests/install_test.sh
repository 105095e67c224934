#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a user meets it:
#   install_test.sh <build folder> <the build's orvel> <version> "<icon sizes>"
# - exactly the program, its sample, its menu entry (desktop-file-validate)
#   and its icons install;
# - the installed program designs a filter offscreen (orvel --check-design)
#   and shows the version the package carries;
# - its settings (orvel.ini) go to each user's configuration folder
#   ($XDG_CONFIG_HOME/Orvel, else ~/.config/Orvel), never next to it, even for
#   a user who may write its folder; a program outside an installed layout
#   keeps them next to itself only in a folder of the user's own. Run by root,
#   the test also runs the programs as a second user (nobody).
# CTest runs it with QT_QPA_PLATFORM=offscreen.
set -euo pipefail
build_dir=$1
build_program=$2
version=$3
read -r -a sizes <<< "$4"
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
check() {
  local what=$1
  shift
  "$@" || fail "$what"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A second user reaches the programs through it.
chmod 755 "$tmp"
prefix=$tmp/prefix
cmake --install "$build_dir" --prefix "$prefix" > "$tmp/install.log"

echo "== the installed files"
expected=(bin/orvel share/applications/orvel.desktop share/orvel/SAMPLE60.hst)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/orvel.png"); done
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
check "installed files: $(diff <(echo "$wanted") <(echo "$installed") | tr '\n' ' ')" \
  test "$installed" = "$wanted"
check "the program is executable" test -x "$prefix/bin/orvel"
check "the sample is the committed one" cmp -s "$prefix/share/orvel/SAMPLE60.hst" \
  "$source_dir/workbench/sample/SAMPLE60.hst"
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/orvel.desktop"
for key in 'Exec=orvel' 'Icon=orvel' 'Type=Application'; do
  check "the entry holds $key" grep -qx "$key" "$prefix/share/applications/orvel.desktop"
done
for size in "${sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/orvel.png
  check "icon ${size}: $(file -b "$icon")" bash -c "file -b '$icon' | grep -q '^PNG image data, $size x $size, 8-bit/color RGBA'"
done

# run <label> <user: self or nobody> <home> <xdg config home or -> <program>
# runs `program --check-design` offscreen as that user and checks its report.
run() {
  local label=$1 user=$2 home=$3 xdg=$4 program=$5
  local env_args=(env -u XDG_CONFIG_HOME -u XDG_RUNTIME_DIR "HOME=$home")
  [ "$xdg" != - ] && env_args+=("XDG_CONFIG_HOME=$xdg")
  local as=()
  [ "$user" = nobody ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  local out=$tmp/$label.out
  if ! "${as[@]}" "${env_args[@]}" QT_QPA_PLATFORM=offscreen "$program" --check-design > "$out" 2> "$tmp/$label.err"; then
    fail "$label: orvel --check-design failed: $(cat "$tmp/$label.err")"
    return
  fi
  check "$label: the version line \"$(head -1 "$out")\" shows $version" \
    grep -q "^Orvel $version at " <(head -1 "$out")
  check "$label: the indicator text holds coefficients" grep -q '^#property' "$out"
}

# The designed filter's first period, as the settings file the run left gives it.
period() { sed -n 's/^P1=\([0-9]*\).*/\1/p' "$1"; }

echo "== the installed program designs, its settings in each user's own folder"
mkdir -p "$tmp/alice" "$tmp/bob"
run alice self "$tmp/alice" - "$prefix/bin/orvel"
check "alice's settings in ~/.config/Orvel" test -f "$tmp/alice/.config/Orvel/orvel.ini"
check "no settings next to the installed program" test ! -e "$prefix/bin/orvel.ini"
# Alice's own inputs stay hers: Bob starts from the defaults.
sed -i 's/^P1=[0-9]*/P1=30/' "$tmp/alice/.config/Orvel/orvel.ini"
run alice-again self "$tmp/alice" - "$prefix/bin/orvel"
check "alice's next run designs from her settings" grep -q 'P1=30,' "$tmp/alice-again.out"
check "alice's next run keeps her settings" test "$(period "$tmp/alice/.config/Orvel/orvel.ini")" = 30
run bob self "$tmp/bob" - "$prefix/bin/orvel"
check "bob starts from the defaults" grep -q 'P1=24,' "$tmp/bob.out"
check "bob's settings are his own" test "$(period "$tmp/bob/.config/Orvel/orvel.ini")" = 24
run xdg self "$tmp/bob" "$tmp/xdg" "$prefix/bin/orvel"
check "XDG_CONFIG_HOME holds the settings" test -f "$tmp/xdg/Orvel/orvel.ini"
check "no settings next to the installed program" test ! -e "$prefix/bin/orvel.ini"

echo "== a program outside an installed layout: next to itself only in a folder of the user's own"
portable=$tmp/portable
mkdir -p "$portable" "$tmp/carol"
cp "$build_program" "$portable/orvel"
run portable self "$tmp/carol" - "$portable/orvel"
check "settings next to a program in the user's own folder" test -f "$portable/orvel.ini"
check "and not in the configuration folder" test ! -e "$tmp/carol/.config/Orvel/orvel.ini"
rm -f "$portable/orvel.ini"
if [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$portable"
  run portable-read-only self "$tmp/carol" - "$portable/orvel"
  chmod 755 "$portable"
  check "a folder that cannot be written: the configuration folder" test -f "$tmp/carol/.config/Orvel/orvel.ini"
  check "a folder that cannot be written: nothing next to the program" test ! -e "$portable/orvel.ini"
else
  echo "== the same programs run by a second user (nobody)"
  mkdir -p "$tmp/nobody"
  chown 65534:65534 "$tmp/nobody"
  run nobody-installed nobody "$tmp/nobody" - "$prefix/bin/orvel"
  check "nobody's settings in nobody's ~/.config/Orvel" test -f "$tmp/nobody/.config/Orvel/orvel.ini"
  check "nobody starts from the defaults" test "$(period "$tmp/nobody/.config/Orvel/orvel.ini")" = 24
  rm -rf "$tmp/nobody/.config"
  # root's folder, which nobody cannot write.
  run nobody-portable nobody "$tmp/nobody" - "$portable/orvel"
  check "a folder nobody cannot write: nobody's configuration folder" test -f "$tmp/nobody/.config/Orvel/orvel.ini"
  check "a folder nobody cannot write: nothing next to the program" test ! -e "$portable/orvel.ini"
  # nobody's own folder, and root running the program there: root does not
  # write into another user's folder.
  chown 65534:65534 "$portable"
  rm -rf "$tmp/nobody/.config"
  run nobody-own nobody "$tmp/nobody" - "$portable/orvel"
  check "nobody's own folder: settings next to the program" test -f "$portable/orvel.ini"
  sed -i 's/^P1=[0-9]*/P1=33/' "$portable/orvel.ini"
  run root-in-nobodys-folder self "$tmp/carol" - "$portable/orvel"
  check "root in another user's folder: root's configuration folder" \
    test -f "$tmp/carol/.config/Orvel/orvel.ini"
  check "root leaves the other user's settings alone" test "$(period "$portable/orvel.ini")" = 33
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "all checks passed"
