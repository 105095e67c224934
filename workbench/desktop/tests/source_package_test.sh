#!/usr/bin/env bash
# Checks the source package (cpack --config build/CPackSourceConfig.cmake) on
# a small clone made for the test, which packs itself with the source's own
# cmake/ and scripts/ (its CMakeLists.txt includes cmake/OrvelPackage.cmake):
#   source_package_test.sh <source folder>
# - run from the clone's top, as the README has it, the package holds the
#   files of the commit (git ls-files) and orvel-version.txt, all under
#   orvel-<version>/, and nothing else: no file git does not track, no build
#   folder, no package made before, no staging of cpack's; and git status
#   shows neither the package nor the staging that cpack leaves beside it;
# - a second run packs the same files with the same bytes;
# - unpacked, the tree is numbered by the file it carries: its configure
#   shows the clone's version, and scripts/package takes it.
set -euo pipefail
source_dir=$1

source "$(dirname "$0")/checks.sh"
isolate_git

echo "== a clone that packs itself as the project does"
clone=$tmp/clone
mkdir -p "$clone/cmake" "$clone/scripts" "$clone/src/deep"
cp "$source_dir"/cmake/*.cmake "$clone/cmake/"
cp "$source_dir/scripts/package" "$source_dir/scripts/check-version-file" "$clone/scripts/"
cat > "$clone/CMakeLists.txt" << 'EOF'
cmake_minimum_required(VERSION 3.25)
project(Orvel LANGUAGES NONE VERSION 0.1.0)
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_SOURCE_DIR}/cmake)
include(OrvelPackage)
EOF
echo 'one' > "$clone/src/one.txt"
echo 'deep' > "$clone/src/deep/two.txt"
# The project's own ignores: what a build and a source package leave.
cp "$source_dir/.gitignore" "$clone/.gitignore"
git -C "$clone" init -q
git -C "$clone" add -A
git -C "$clone" commit -q -m one
echo 'one, again' > "$clone/src/one.txt"
git -C "$clone" commit -q -am two
version=0.1.0.2
# What a user's clone holds beside the commit: a file git does not track, and
# a build folder (ignored).
echo 'scratch' > "$clone/untracked.txt"
# GNUInstallDirs asks for a language this project does not enable; that is all
# it warns of.
cmake -S "$clone" -B "$clone/build" -G Ninja > "$tmp/configure.out" 2>&1 ||
  { cat "$tmp/configure.out" >&2; exit 1; }

# listing <tarball>: its files, sorted, one a line.
listing() { tar -tJf "$1" | grep -v '/$' | sort; }
wanted=$( (git -C "$clone" ls-files; echo orvel-version.txt) | sed "s|^|orvel-$version/|" | sort)

echo "== packed from the clone's top, twice"
for run in first second; do
  (cd "$clone" && cpack --config build/CPackSourceConfig.cmake > "$tmp/$run.out" 2>&1) ||
    { cat "$tmp/$run.out" >&2; fail "the $run run of cpack"; continue; }
  archive=$clone/orvel-$version.tar.xz
  [ -f "$archive" ] || { fail "the $run run made no orvel-$version.tar.xz: $(ls "$clone")"; continue; }
  cp "$archive" "$tmp/$run.tar.xz"
  expect "the $run run's files" "$wanted" "$(listing "$tmp/$run.tar.xz")"
  mkdir "$tmp/$run"
  tar -xJf "$tmp/$run.tar.xz" -C "$tmp/$run"
  # The package and cpack's staging lie where cpack ran; git passes over them.
  expect "git status after the $run run" "?? untracked.txt" "$(git -C "$clone" status --porcelain)"
done
if [ -d "$tmp/first" ] && [ -d "$tmp/second" ]; then
  diff -r "$tmp/first" "$tmp/second" > "$tmp/diff.out" || fail "the second run packed other bytes: $(cat "$tmp/diff.out")"
fi

echo "== the unpacked package is numbered by the file it carries"
unpacked=$tmp/first/orvel-$version
if [ -d "$unpacked" ]; then
  expect "its version file's version" "version=$version" "$(grep '^version=' "$unpacked/orvel-version.txt")"
  expect "its version file's commit" "commit=$(git -C "$clone" rev-parse HEAD)" \
    "$(grep '^commit=' "$unpacked/orvel-version.txt")"
  expect "the committed file, not the working tree's" "one, again" "$(cat "$unpacked/src/one.txt")"
  if cmake -S "$unpacked" -B "$tmp/unpacked-build" -G Ninja > "$tmp/unpacked.out" 2>&1; then
    grep -q "^-- Orvel $version\$" "$tmp/unpacked.out" ||
      fail "the unpacked tree's configure does not show Orvel $version: $(cat "$tmp/unpacked.out")"
  else
    fail "the unpacked tree does not configure: $(cat "$tmp/unpacked.out")"
  fi
  # A stand-in for scripts/install-deps stops scripts/package where it would
  # start installing, past its refusals.
  printf '#!/usr/bin/env bash\nexit 3\n' > "$unpacked/scripts/install-deps"
  chmod +x "$unpacked/scripts/install-deps"
  status=0
  "$unpacked/scripts/package" > "$tmp/package.out" 2>&1 || status=$?
  expect "scripts/package in the unpacked tree goes on to install (the stand-in stops there): its status" 3 "$status"
fi

finish
