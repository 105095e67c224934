# What the shell tests of the build and the package share: their checks, a
# folder of their own removed on exit, and the tally at the end. Sourced.
#   fail <what>                      notes a failed check
#   expect <what> <wanted> <got>     fails unless got is wanted
#   check <what> <command...>        fails unless the command succeeds
#   holds <text> <part>              whether the text holds the part, looked
#                                    at by bash itself (no grep: a process
#                                    costs more than most checks)
#   isolate_git                      commits as a fixed user, with no user or
#                                    system git configuration (HOME is $tmp)
#   finish                           the tally; status 1 if a check failed
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}
expect() {
  local what=$1 wanted=$2 got=$3
  [ "$got" = "$wanted" ] || fail "$what: \"$got\", expected \"$wanted\""
}
check() {
  local what=$1
  shift
  "$@" || fail "$what"
}
holds() { [[ $1 == *"$2"* ]]; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

isolate_git() {
  export GIT_AUTHOR_NAME=Orvel GIT_AUTHOR_EMAIL=orvel@orvel.invalid
  export GIT_COMMITTER_NAME=Orvel GIT_COMMITTER_EMAIL=orvel@orvel.invalid
  export GIT_CONFIG_NOSYSTEM=1 HOME=$tmp
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures checks failed" >&2
    exit 1
  fi
  echo "all checks passed"
}
