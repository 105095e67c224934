#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks it as a user meets it:
#   install_test.sh <build folder> <the build's orvel> <version file> "<icon sizes>"
# - exactly the program, its FFT planning helper, its sample, its menu entry
#   (desktop-file-validate), its icons (the scalable one valid SVG), its
#   AppStream metainfo (appstreamcli validate: no error, no warning), its
#   manual page, its changelog and its copyright file install, and none of
#   them holds the path of the build or source folder;
# - the program and the helper carry the 20-byte build ID by which Debian's
#   debug-symbol packages and debuginfod find their debugging data;
# - the manual page and the changelog carry the build's version; the page's
#   NAME reads "orvel - ..." as whatis shows it, and it has its FILES and
#   ENVIRONMENT;
# - the installed program designs a filter offscreen (orvel --check-design,
#   which takes the offscreen platform itself) and shows the version the
#   package carries;
# - its FFT plans are measured by the helper installed with it, for each user,
#   and the next start reads them from the user's wisdom file; a program
#   outside an installed layout, with no helper in reach, has a copy of itself
#   measure them;
# - it reads its settings (orvel.ini) from each user's configuration folder
#   ($XDG_CONFIG_HOME/Orvel, else ~/.config/Orvel), never from next to it,
#   even for a user who may write its folder; a program outside an installed
#   layout reads them from next to itself only in a folder of the user's own.
#   Each place holds a settings file of its own first period, and the period
#   designed tells which one the program read; --check-design writes none of
#   them. Run by root, the test also runs the programs as a second user
#   (nobody).
# The program runs with no display and no platform named: --check-design
# takes the offscreen platform itself.
set -euo pipefail
build_dir=$1
build_program=$2
version=$(sed -n 's/^version=//p' "$3")
read -r -a sizes <<< "$4"
source_dir=$(cd "$(dirname "$0")/../../.." && pwd)

source "$source_dir/workbench/desktop/tests/checks.sh"
# A second user reaches the programs through it.
chmod 755 "$tmp"
prefix=$tmp/prefix
cmake --install "$build_dir" --prefix "$prefix" > "$tmp/install.log"

echo "== the installed files"
helper=$prefix/libexec/orvel/orvel_fftw_planner
app_id=invalid.orvel.orvel
entry=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
expected=(bin/orvel libexec/orvel/orvel_fftw_planner "share/applications/$app_id.desktop" share/orvel/SAMPLE60.hst
  "share/metainfo/$app_id.metainfo.xml" share/icons/hicolor/scalable/apps/orvel.svg
  share/man/man1/orvel.1.gz share/doc/orvel/changelog.gz share/doc/orvel/copyright)
for size in "${sizes[@]}"; do expected+=("share/icons/hicolor/${size}x${size}/apps/orvel.png"); done
installed=$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)
wanted=$(printf '%s\n' "${expected[@]}" | sort)
check "installed files: $(diff <(echo "$wanted") <(echo "$installed") | tr '\n' ' ')" \
  test "$installed" = "$wanted"
check "the program is executable" test -x "$prefix/bin/orvel"
check "the FFT planning helper is executable" test -x "$helper"
# An installed file that names the build's folders would reach into them (or
# into whatever another user put there) on the machine it was built on.
for folder in "$(cd "$build_dir" && pwd -P)" "$source_dir"; do
  check "no installed file holds $folder: $(grep -rlaF -- "$folder" "$prefix" | tr '\n' ' ')" \
    bash -c "! grep -rqaF -- '$folder' '$prefix'"
done
for elf in "$prefix/bin/orvel" "$helper"; do
  build_id=$(readelf -nW "$elf" | sed -n 's/.*Build ID: *//p')
  [[ "$build_id" =~ ^[0-9a-f]{40}$ ]] || fail "$(basename "$elf"): build ID \"$build_id\", not the 20 bytes of a SHA1"
done
check "the sample is the committed one" cmp -s "$prefix/share/orvel/SAMPLE60.hst" \
  "$source_dir/workbench/sample/SAMPLE60.hst"
check "desktop-file-validate" desktop-file-validate "$entry"
for key in 'Exec=orvel' 'Icon=orvel' 'Type=Application'; do
  check "the entry holds $key" grep -qx "$key" "$entry"
done
# No error and no warning; the one note left is that the validator does not
# know the reserved .invalid among its top-level domains.
validated=$(appstreamcli validate --no-net --pedantic "$metainfo" 2>&1) || fail "appstreamcli validate: $validated"
notes=$(grep -E '^[EWIP]: ' <<< "$validated" | grep -v ": cid-maybe-not-rdns $app_id\$" || true)
check "appstreamcli validate: $(tr '\n' ' ' <<< "$notes")" test -z "$notes"
check "the metainfo releases $version" grep -q "<release version=\"$version\" date=\"[0-9]\{4\}-[0-9][0-9]-[0-9][0-9]\"/>" \
  "$metainfo"
check "the metainfo's launchable is the entry" grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" \
  "$metainfo"
check "the scalable icon is SVG that rsvg-convert renders" \
  rsvg-convert -w 64 -h 64 -o "$tmp/scalable.png" "$prefix/share/icons/hicolor/scalable/apps/orvel.svg"
check "the copyright file is machine-readable" \
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$prefix/share/doc/orvel/copyright"
man_title=$(zcat "$prefix/share/man/man1/orvel.1.gz" | grep '^\.TH' || true)
case "$man_title" in
  ".TH ORVEL \"1\" "*"\"Orvel $version\""*) ;;
  *) fail "the manual page is not Orvel $version's: $man_title" ;;
esac
manual=$(zcat "$prefix/share/man/man1/orvel.1.gz")
name_line=$(grep -A1 '^\.SH NAME' <<< "$manual" | tail -1)
case "$name_line" in
  'orvel \- '?*) ;;
  *) fail "the manual page's NAME is not orvel's, as whatis reads it: $name_line" ;;
esac
for section in FILES ENVIRONMENT 'EXIT STATUS'; do
  check "the manual page has $section" grep -Eq "^\.SH \"?$section\"?$" <<< "$manual"
done
for named in orvel.ini fftw-wisdom SAMPLE60.hst orvel_fftw_planner XDG_CONFIG_HOME XDG_CACHE_HOME QT_QPA_PLATFORM \
  ORVEL_FFTW_WISDOM ORVEL_FFTW_PLANNER; do
  check "the manual page names $named" grep -q "$named" <<< "$manual"
done
check "the changelog is Orvel $version's: $(zcat "$prefix/share/doc/orvel/changelog.gz" | head -1)" \
  test "$(zcat "$prefix/share/doc/orvel/changelog.gz" | head -1)" = "orvel ($version) unstable; urgency=medium"
for size in "${sizes[@]}"; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/orvel.png
  check "icon ${size}: $(file -b "$icon")" bash -c "file -b '$icon' | grep -q '^PNG image data, $size x $size, 8-bit/color RGBA'"
done

# The settings files anywhere under the test's folder, with their checksums.
settings_files() { find "$tmp" -name orvel.ini -exec md5sum {} + | sort; }

# settings <file> <first period>: a settings file of that first period, which
# the user who runs the program may read.
settings() {
  mkdir -p "$(dirname "$1")"
  printf '[OrvelParameters]\nP1=%s\n' "$2" > "$1"
  chmod 644 "$1"
}

# run <label> <user: self or nobody> <home> <xdg config home or -> <program> <period> <plans>
# runs `program --check-design` as that user with no display and no platform
# named, checks its report and that the design's first period is <period>
# (which tells the settings file it read), that it wrote no settings file, and
# that its FFT plans came as <plans> says: helper (measured by the installed
# helper), copy (by a copy of the program) or wisdom (from the user's wisdom
# file).
run() {
  local label=$1 user=$2 home=$3 xdg=$4 program=$5 period=$6 plans=$7
  local env_args=(env -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_RUNTIME_DIR -u DISPLAY -u WAYLAND_DISPLAY
    -u QT_QPA_PLATFORM -u ORVEL_FFTW_WISDOM -u ORVEL_FFTW_PLANNER "HOME=$home")
  [ "$xdg" != - ] && env_args+=("XDG_CONFIG_HOME=$xdg")
  local as=()
  [ "$user" = nobody ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  local out=$tmp/$label.out
  local before
  before=$(settings_files)
  if ! "${as[@]}" "${env_args[@]}" "$program" --check-design > "$out" 2> "$tmp/$label.err"; then
    fail "$label: orvel --check-design failed: $(cat "$tmp/$label.err")"
    return
  fi
  check "$label: the version line \"$(head -1 "$out")\" shows $version" \
    grep -q "^Orvel $version at " <(head -1 "$out")
  check "$label: the indicator text holds coefficients" grep -q '^#property' "$out"
  check "$label: designed from the settings of period $period, not $(grep -o 'P1=[0-9]*' "$out" | head -1)" \
    grep -q "P1=$period," "$out"
  check "$label: no settings file written: $(diff <(echo "$before") <(settings_files) | tr '\n' ' ')" \
    test "$before" = "$(settings_files)"
  local wisdom=$home/.cache/Orvel/fftw-wisdom wanted
  case "$plans" in
    helper) wanted="FFT plans: measured by $helper" ;;
    copy) wanted="FFT plans: measured by a copy of the program, *" ;;
    wisdom) wanted="FFT plans: read from the wisdom file $wisdom" ;;
  esac
  local said
  said=$(sed -n 2p "$out")
  # shellcheck disable=SC2254 # a pattern
  case "$said" in
    $wanted) ;;
    *) fail "$label: \"$said\", expected \"$wanted\"" ;;
  esac
  check "$label: the wisdom measured is in $wisdom" grep -q '^(fftw-3' "$wisdom"
}

echo "== the installed program reads each user's own settings, and writes none"
mkdir -p "$tmp/alice" "$tmp/bob"
# A file next to the installed program is never read.
settings "$prefix/bin/orvel.ini" 33
settings "$tmp/alice/.config/Orvel/orvel.ini" 30
run alice self "$tmp/alice" - "$prefix/bin/orvel" 30 helper
# Bob has none: the defaults, and still none after the run.
run bob self "$tmp/bob" - "$prefix/bin/orvel" 24 helper
check "bob still has no settings" test ! -e "$tmp/bob/.config/Orvel/orvel.ini"
settings "$tmp/bob/.config/Orvel/orvel.ini" 31
settings "$tmp/xdg/Orvel/orvel.ini" 32
run xdg self "$tmp/bob" "$tmp/xdg" "$prefix/bin/orvel" 32 wisdom
rm "$prefix/bin/orvel.ini"

echo "== a program outside an installed layout: next to itself only in a folder of the user's own"
portable=$tmp/portable
mkdir -p "$portable" "$tmp/carol"
cp "$build_program" "$portable/orvel"
settings "$portable/orvel.ini" 35
settings "$tmp/carol/.config/Orvel/orvel.ini" 36
run portable self "$tmp/carol" - "$portable/orvel" 35 copy
if [ "$(id -u)" -ne 0 ]; then
  chmod 555 "$portable"
  run portable-read-only self "$tmp/carol" - "$portable/orvel" 36 wisdom
  chmod 755 "$portable"
else
  echo "== the same programs run by a second user (nobody)"
  mkdir -p "$tmp/nobody"
  settings "$tmp/nobody/.config/Orvel/orvel.ini" 37
  chown -R 65534:65534 "$tmp/nobody"
  run nobody-installed nobody "$tmp/nobody" - "$prefix/bin/orvel" 37 helper
  # root's folder, which nobody cannot write.
  run nobody-portable nobody "$tmp/nobody" - "$portable/orvel" 37 wisdom
  # nobody's own folder, and root running the program there: root does not
  # take another user's folder for its own.
  chown 65534:65534 "$portable" "$portable/orvel.ini"
  run nobody-own nobody "$tmp/nobody" - "$portable/orvel" 35 wisdom
  run root-in-nobodys-folder self "$tmp/carol" - "$portable/orvel" 36 wisdom
fi

finish
