#!/usr/bin/env bash
# Checks how builds are numbered (cmake/OrvelVersion.cmake) on small clones
# made for the test, and that an unnumbered build is never packed
# (cmake/OrvelCPackProject.cmake):
#   version_test.sh <source folder>
# - a clone: major.minor.release from project(), the build from the number of
#   commits; each later commit compares greater by dpkg's rules, a release
#   or minor bump too;
# - the files are rewritten only when the version changes, and a new commit
#   renumbers without a configure;
# - a shallow clone, a folder that is no clone, and a source package unpacked
#   inside someone else's clone: the first two are unnumbered, the third reads
#   the version it carries, not the outer clone's count;
# - the texts: a release and build both 0, or a build 0, are left out; a
#   release of 0 before a build is kept;
# - a tree with uncommitted changes in its tracked files builds as HEAD's
#   version but is marked, and is not packed (a file git does not track, or
#   one only touched, changes nothing);
# - scripts/package refuses a shallow clone, a changed tree and a tree that is
#   neither a clone nor a source package (a `git archive` export, even inside
#   another clone, or one whose version file is not a source package's: no
#   number, a version alone, no commit, a build its version does not end
#   with...) before it installs or builds anything, naming what mends it and
#   what the file must hold; the tree of a source package, numbered by the
#   file it carries, goes on. The build takes and refuses the same files: a
#   NUL byte (which cmake ends a line at), lines ended by carriage returns
#   alone, and any byte outside printable ASCII, which the refusal shows as
#   \x{NN}.
set -euo pipefail
source_dir=$1
script=$source_dir/cmake/OrvelVersion.cmake

source "$(dirname "$0")/checks.sh"
isolate_git

# project <folder> <version>: a CMakeLists.txt with that project() version.
project() { printf 'cmake_minimum_required(VERSION 3.25)\nproject(Orvel LANGUAGES C CXX VERSION %s)\n' "$2" > "$1/CMakeLists.txt"; }
commit() { git -C "$1" add -A && git -C "$1" commit -q --allow-empty -m "$2"; }
# write <source> <file>: numbers the source into a version file; prints its warning.
write() { cmake -DORVEL_SOURCE_DIR="$1" -DORVEL_VERSION_FILE="$2" -DORVEL_VERSION_HEADER="$2.h" -P "$script" 2>&1; }
# key <file> <key>: sets value to what the version file holds for the key
# (empty when it holds none). Read by bash itself, as every text below is
# looked at: a process costs more than most checks here.
key() {
  local line
  value=''
  while IFS= read -r line || [ -n "$line" ]; do
    if [[ $line == "$2="* ]]; then
      value=${line#"$2="}
      return
    fi
  done < "$1"
}
# expect_key <what> <wanted> <file> <key>: fails unless the file holds wanted for the key.
expect_key() {
  key "$3" "$4"
  expect "$1" "$2" "$value"
}
# one_line <variable>: its text on one line, each run of line ends and
# spaces one space, as a terminal's wrapping may have broken it.
one_line() {
  local -n text=$1
  text=${text//$'\n'/ }
  while [[ $text == *'  '* ]]; do text=${text//'  '/ }; done
}
of_commit() { cmake -DORVEL_SOURCE_DIR="$1" -DORVEL_COMMIT="$2" -P "$script"; }

echo "== a clone"
repo=$tmp/repo
mkdir "$repo"
git -C "$repo" init -q
project "$repo" 0.1.0
commit "$repo" one
commit "$repo" two
commit "$repo" three
write "$repo" "$tmp/v.txt" > /dev/null
expect_key "three commits" 0.1.0.3 "$tmp/v.txt" version
expect_key "its build" 3 "$tmp/v.txt" build
expect_key "its commit" "$(git -C "$repo" rev-parse HEAD)" "$tmp/v.txt" commit
expect_key "its time" "$(git -C "$repo" log -1 --format=%ct)" "$tmp/v.txt" time
expect "the header" '#define ORVEL_VERSION_TEXT "0.1.0.3"' "$(grep '^#define' "$tmp/v.txt.h")"
expect "HEAD" 0.1.0.3 "$(of_commit "$repo" HEAD)"
expect "HEAD~1" 0.1.0.2 "$(of_commit "$repo" HEAD~1)"
dpkg --compare-versions 0.1.0.3 gt 0.1.0.2 || fail "0.1.0.3 is not greater than 0.1.0.2"

echo "== unchanged files stay as they were; a commit renumbers"
touch -d '2001-01-01' "$tmp/v.txt" "$tmp/v.txt.h"
write "$repo" "$tmp/v.txt" > /dev/null
expect "the file's time after a second run" 2001-01-01 "$(date -r "$tmp/v.txt" +%F)"
expect "the header's time after a second run" 2001-01-01 "$(date -r "$tmp/v.txt.h" +%F)"
commit "$repo" four
write "$repo" "$tmp/v.txt" > /dev/null
expect_key "after a fourth commit" 0.1.0.4 "$tmp/v.txt" version
expect "its header" '#define ORVEL_VERSION_TEXT "0.1.0.4"' "$(grep '^#define' "$tmp/v.txt.h")"

echo "== a merge counts the commits of both lines"
git -C "$repo" checkout -q -b side HEAD~2
commit "$repo" side-one
commit "$repo" side-two
git -C "$repo" checkout -q -
git -C "$repo" merge -q --no-edit side
expect "a merge of 2 side commits into 4" 0.1.0.7 "$(of_commit "$repo" HEAD)"
dpkg --compare-versions "$(of_commit "$repo" HEAD)" gt "$(of_commit "$repo" HEAD~1)" ||
  fail "the merge does not compare greater than its first parent"

echo "== a release or minor bump"
project "$repo" 0.1.1
commit "$repo" release
expect "release 1" 0.1.1.8 "$(of_commit "$repo" HEAD)"
project "$repo" 0.2.0
commit "$repo" minor
expect "minor 2" 0.2.0.9 "$(of_commit "$repo" HEAD)"
dpkg --compare-versions 0.1.1.8 gt 0.1.0.7 || fail "the release bump is not greater"
dpkg --compare-versions 0.2.0.9 gt 0.1.1.8 || fail "the minor bump is not greater"

echo "== a shallow clone is unnumbered"
git clone -q --depth 2 "file://$repo" "$tmp/shallow"
warning=$(write "$tmp/shallow" "$tmp/shallow.txt")
expect_key "a shallow clone's version" 0.2 "$tmp/shallow.txt" version
expect_key "a shallow clone's build" 0 "$tmp/shallow.txt" build
key "$tmp/shallow.txt" reason
holds "$value" 'shallow' || fail "the reason does not name the shallow clone"
holds "$warning" 'Orvel 0.2 is unnumbered' || fail "no warning: $warning"
if of_commit "$tmp/shallow" HEAD > /dev/null 2>&1; then fail "a shallow clone's commit was numbered"; fi
git -C "$tmp/shallow" fetch -q --unshallow
write "$tmp/shallow" "$tmp/shallow.txt" > /dev/null
expect_key "the same clone unshallowed" 0.2.0.9 "$tmp/shallow.txt" version

echo "== a source package, unpacked inside another clone, numbers itself by the file it carries"
unpacked=$repo/unpacked/orvel-0.2.0.9
mkdir -p "$unpacked"
project "$unpacked" 0.2.0
printf 'version=0.2.0.9\nbuild=9\ncommit=%s\ntime=%s\n' "$(git -C "$repo" rev-parse HEAD)" \
  "$(git -C "$repo" log -1 --format=%ct)" > "$unpacked/orvel-version.txt"
write "$unpacked" "$tmp/unpacked.txt" > /dev/null
expect_key "the carried version" 0.2.0.9 "$tmp/unpacked.txt" version
expect_key "the carried commit" "$(git -C "$repo" rev-parse HEAD)" "$tmp/unpacked.txt" commit
rm "$unpacked/orvel-version.txt"
write "$unpacked" "$tmp/unpacked.txt" > /dev/null
expect_key "without the file, inside another clone" 0 "$tmp/unpacked.txt" build

echo "== the texts of unnumbered builds"
plain=$tmp/plain
mkdir "$plain"
for case in 0.1.0:0.1 0.1.2:0.1.2 1.0.0:1.0; do
  project "$plain" "${case%%:*}"
  write "$plain" "$tmp/plain.txt" > /dev/null
  expect_key "project ${case%%:*} unnumbered" "${case##*:}" "$tmp/plain.txt" version
done

echo "== an unnumbered build is not packed; a numbered one is"
pack() { cmake -DCPACK_GENERATOR=DEB -DCPACK_ORVEL_VERSION_FILE="$1" -P "$source_dir/cmake/OrvelCPackProject.cmake" 2>&1; }
if out=$(pack "$tmp/plain.txt"); then fail "an unnumbered build was packed"; fi
holds "$out" 'is unnumbered, so it is not packed' || fail "no reason given: $out"
pack "$tmp/v.txt" > /dev/null || fail "a numbered build was not packed"

echo "== uncommitted changes: numbered as HEAD, marked, and not packed"
write "$repo" "$tmp/clean.txt" > /dev/null
expect_key "a clean tree is not marked" "" "$tmp/clean.txt" uncommitted
echo scratch > "$repo/untracked.txt"
touch -d '2001-01-01' "$repo/CMakeLists.txt"
write "$repo" "$tmp/untracked.txt" > /dev/null
expect_key "an untracked file and a touched one change nothing" "" "$tmp/untracked.txt" uncommitted
echo '# a change' >> "$repo/CMakeLists.txt"
write "$repo" "$tmp/dirty.txt" > /dev/null
key "$tmp/clean.txt" version
expect_key "the changed tree's version" "$value" "$tmp/dirty.txt" version
expect_key "one tracked file changed" 1 "$tmp/dirty.txt" uncommitted
if out=$(pack "$tmp/dirty.txt"); then fail "a build of a changed tree was packed"; fi
one_line out
holds "$out" 'uncommitted changes in 1 tracked file(s), so it is not packed' || fail "no reason given: $out"
holds "$out" "commit $(git -C "$repo" rev-parse --short=12 HEAD)" || fail "the commit is not named: $out"
rm "$repo/untracked.txt"
commit "$repo" committed
write "$repo" "$tmp/committed.txt" > /dev/null
expect_key "once committed, not marked" "" "$tmp/committed.txt" uncommitted
pack "$tmp/committed.txt" > /dev/null || fail "the committed tree's build was not packed"

echo "== scripts/package refuses a shallow clone and a changed tree before it installs or builds"
# A clone holding scripts/package, whose scripts/install-deps only notes that
# it ran and stops there.
packer=$tmp/packer
mkdir -p "$packer/scripts"
git -C "$packer" init -q
project "$packer" 0.1.0
cp "$source_dir/scripts/package" "$source_dir/scripts/check-version-file" "$packer/scripts/"
printf '#!/usr/bin/env bash\ntouch "$(dirname "$0")/../installed"\nexit 3\n' > "$packer/scripts/install-deps"
chmod +x "$packer/scripts/install-deps"
printf 'installed\n/build*/\n' > "$packer/.gitignore"
commit "$packer" one
commit "$packer" two
# package <clone>: runs its scripts/package; sets status to its status and
# out to its errors.
package() {
  status=0
  "$1/scripts/package" > "$tmp/package.out" 2> "$tmp/package.err" || status=$?
  IFS= read -r -d '' out < "$tmp/package.err" || true
}
git clone -q --depth 1 "file://$packer" "$tmp/packer-shallow"
package "$tmp/packer-shallow"
expect "the shallow clone's status" 1 "$status"
holds "$out" 'git fetch --unshallow' || fail "the shallow clone's refusal names no mend: $out"
[ ! -e "$tmp/packer-shallow/installed" ] && [ ! -e "$tmp/packer-shallow/build" ] ||
  fail "scripts/package installed or built in a shallow clone"
echo '# a change' >> "$packer/CMakeLists.txt"
package "$packer"
expect "the changed tree's status" 1 "$status"
holds "$out" 'uncommitted changes' && holds "$out" 'CMakeLists.txt' ||
  fail "the changed tree's refusal names neither the changes nor the file: $out"
[ ! -e "$packer/installed" ] && [ ! -e "$packer/build" ] || fail "scripts/package installed or built a changed tree"
git -C "$packer" checkout -q -- CMakeLists.txt
package "$packer"
expect "a clean full clone goes on to install (the stand-in stops there)" 3 "$status"
[ -e "$packer/installed" ] || fail "scripts/package did not go on to install for a clean clone"

echo "== scripts/package refuses an exported tree before it installs or builds; a source package goes on"
# export_tree <folder>: HEAD's tree as git archive gives it, with no git data
# (exported once, then copied).
mkdir "$tmp/export"
git -C "$packer" archive HEAD | tar -x -C "$tmp/export"
export_tree() { cp -R "$tmp/export" "$1"; }
# The version file a source package carries, as cpack's staging writes it,
# and files that only look like it: each breaks the rule that scripts/package
# and cmake/OrvelVersion.cmake share (scripts/check-version-file).
write "$packer" "$tmp/source-version.txt" > /dev/null
key "$tmp/source-version.txt" version
source_version=$value
key "$tmp/source-version.txt" build
source_build=$value
grep -v '^build=' "$tmp/source-version.txt" > "$tmp/no-build.txt"
printf 'version=%s\n' "$source_version" > "$tmp/version-only.txt"
sed "s/^build=.*/build=$((source_build + 1))/" "$tmp/source-version.txt" > "$tmp/other-build.txt"
sed 's/^commit=.*/commit=HEAD/' "$tmp/source-version.txt" > "$tmp/no-hash.txt"
grep -v '^time=' "$tmp/source-version.txt" > "$tmp/no-time.txt"
{ cat "$tmp/source-version.txt"; echo 'uncommitted=1'; } > "$tmp/uncommitted.txt"
{ cat "$tmp/source-version.txt"; grep '^build=' "$tmp/source-version.txt"; } > "$tmp/twice.txt"
# CR LF line ends, as an editor on another system leaves them, number the
# tree as LF ones do; a carriage return inside a line breaks the rule.
sed 's/$/\r/' "$tmp/source-version.txt" > "$tmp/crlf.txt"
sed "s/^build=.*/build=${source_build}\r0/" "$tmp/source-version.txt" > "$tmp/cr-inside.txt"
# Lines that end in carriage returns alone are one line.
tr '\n' '\r' < "$tmp/source-version.txt" > "$tmp/cr-only.txt"
# A NUL byte that bash's read would drop and cmake's file(STRINGS) would end
# the line at: build=<b><NUL>12 under a version ending in <b>12 would be taken
# as build <b>12 and numbered <b>.
sed -e "s/^version=\(.*\)/version=\112/" -e "s/^build=.*/build=${source_build}\x0012/" \
  "$tmp/source-version.txt" > "$tmp/nul.txt"
# What a terminal shows as nothing: a UTF-8 byte order mark, a zero-width space.
printf '\xef\xbb\xbf' | cat - "$tmp/source-version.txt" > "$tmp/bom.txt"
sed "s/^build=.*/build=${source_build}\xe2\x80\x8b/" "$tmp/source-version.txt" > "$tmp/zero-width.txt"
# label:folder:version file it carries (none, or a file above by its name):status
for case in "an export:$tmp/exported:none:1" "an export inside another clone:$repo/exported:none:1" \
  "an export with an unnumbered version file:$tmp/unnumbered:plain:1" \
  "an export whose version file has no build= line:$tmp/nobuild:no-build:1" \
  "an export whose version file holds a version alone:$tmp/versiononly:version-only:1" \
  "an export whose version file's build differs from its version's:$tmp/otherbuild:other-build:1" \
  "an export whose version file names no commit's hash:$tmp/nohash:no-hash:1" \
  "an export whose version file has no time:$tmp/notime:no-time:1" \
  "an export whose version file marks uncommitted changes:$tmp/uncommitted:uncommitted:1" \
  "an export whose version file says its build twice:$tmp/twice:twice:1" \
  "an export whose version file's build holds a carriage return:$tmp/crinside:cr-inside:1" \
  "an export whose version file's lines end in carriage returns alone:$tmp/cronly:cr-only:1" \
  "an export whose version file's build holds a NUL byte:$tmp/nul:nul:1" \
  "an export whose version file starts with a byte order mark:$tmp/bom:bom:1" \
  "an export whose version file's build ends in a zero-width space:$tmp/zerowidth:zero-width:1" \
  "a source package whose version file has CR LF line ends:$tmp/crlf:crlf:3" \
  "a source package:$tmp/source:source-version:3" \
  "a source package inside another clone:$repo/source:source-version:3"; do
  IFS=: read -r label tree carried wanted <<< "$case"
  export_tree "$tree"
  [ "$carried" = none ] || cp "$tmp/$carried.txt" "$tree/orvel-version.txt"
  package "$tree"
  expect "$label: the status" "$wanted" "$status"
  if [ "$wanted" = 1 ]; then
    holds "$out" 'git clone' && holds "$out" 'CPackSourceConfig.cmake' ||
      fail "$label: the refusal names neither a clone nor the source package: $out"
    [ ! -e "$tree/installed" ] && [ ! -e "$tree/build" ] || fail "$label: scripts/package installed or built"
    # A terminal acts on a control character instead of showing it, and
    # shows some other bytes as nothing.
    [[ "${out//$'\n'/}" != *[^\ -~]* ]] ||
      fail "$label: the refusal holds a byte outside printable ASCII: $out"
  else
    [ -e "$tree/installed" ] || fail "$label: scripts/package did not go on to install"
  fi
  [ "$carried" != none ] || continue
  # The build numbers the tree by the same rule: what scripts/package took,
  # it takes; what it refused, the build refuses with the same words.
  if numbered=$(write "$tree" "$tmp/numbered.txt"); then
    [ "$wanted" = 3 ] || fail "$label: the build took the version file scripts/package refused"
    [ "$wanted" != 3 ] || expect_key "$label: the build's version" "$source_version" "$tmp/numbered.txt" version
  else
    [ "$wanted" = 1 ] || fail "$label: the build refused the version file scripts/package took: $numbered"
    one_line numbered
    # The words after the file's name in the first line that names it.
    reason=''
    while IFS= read -r line; do
      [[ $line == *'orvel-version.txt: '* ]] || continue
      reason=${line##*orvel-version.txt: }
      break
    done <<< "$out"
    [ -n "$reason" ] && holds "$numbered" "$reason" ||
      fail "$label: scripts/package and the build do not refuse for one reason: \"$reason\", \"$numbered\""
  fi
  if [ "$wanted" = 1 ] && [ "$carried" != plain ]; then
    # What the file must hold, so that the mend is at hand.
    for line in 'version=<major>.<minor>.<release>.<build>' 'build=<build>' 'commit=' 'time='; do
      holds "$out" "$line" || fail "$label: the refusal does not say the file must hold $line: $out"
    done
  fi
done

echo "== scripts/check-version-file shows the bytes outside printable ASCII of what it refuses"
printf 'note\t\033[31m\n' | cat "$tmp/source-version.txt" - > "$tmp/control.txt"
sed "s/^time=.*/time=1\x7f/" "$tmp/source-version.txt" > "$tmp/delete.txt"
# A NUL at the end of a CR LF line, and one alone in a file.
sed -e 's/^commit=.*/&\x00/' -e 's/$/\r/' "$tmp/source-version.txt" > "$tmp/nul-crlf.txt"
printf '\0' > "$tmp/nul-alone.txt"
first_line=$(head -1 "$tmp/source-version.txt")
build_line=$(grep -n '^build=' "$tmp/source-version.txt")
commit_line=$(grep -n '^commit=' "$tmp/source-version.txt")
# version file:what the refusal's first line says after the file's name (nothing: taken)
for case in "crlf:" "cr-inside:build=${source_build}\\r0 is no build number (1 or more)" \
  'control:holds a line that is none of version=, build=, commit=, time=: "note\t\x{1b}[31m"' \
  'delete:time=1\x{7f} is not a time in seconds since 1970' \
  "nul:holds a NUL byte in line ${build_line%%:*}: \"build=${source_build}\\x{00}12\"" \
  "nul-crlf:holds a NUL byte in line ${commit_line%%:*}: \"${commit_line#*:}\\x{00}\"" \
  'nul-alone:holds a NUL byte in line 1: "\x{00}"' \
  "bom:holds a line that is none of version=, build=, commit=, time=: \"\\x{ef}\\x{bb}\\x{bf}$first_line\"" \
  "zero-width:build=${source_build}\\x{e2}\\x{80}\\x{8b} is no build number (1 or more)" \
  'cr-only:has no line ends but carriage returns, so that it is one line: its lines must end in LF (or CR LF)'; do
  IFS=: read -r carried wanted <<< "$case"
  said=$(bash "$source_dir/scripts/check-version-file" "$tmp/$carried.txt" 2>&1) || true
  said=${said%%$'\n'*}
  expect "$carried.txt: the refusal" "$wanted" "${said#"$tmp/$carried.txt: "}"
done

finish
