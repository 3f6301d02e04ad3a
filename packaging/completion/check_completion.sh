#!/usr/bin/env bash
# Checks that the bash completion of orrimap-cli offers exactly the commands, the options of
# each command and the choices of each option that the program's own --help lists, so that an
# option added to the program and forgotten in the completion fails the tests.
# check_completion.sh ORRIMAP_CLI COMPLETION_FILE
set -uo pipefail
cli="$1"
# shellcheck source=orrimap-cli
source "$2"

# The first word of each line under a heading of a help text ("Options:"), split at commas.
listed_under() {
  awk -v heading="$1:" '$0 == heading {on = 1; next} /^[^ ]/ {on = 0} on && /^  [^ ]/ {print $1}' |
    tr ',' '\n' | sort -u
}
# What the completion offers for the command line given, the last word being completed.
offered() {
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMPREPLY=()
  _orrimap_cli
  printf '%s\n' "${COMPREPLY[@]}" | sort -u
}
failed=0
same() {
  local what="$1" expected="$2" actual="$3"
  if [ "$expected" != "$actual" ]; then
    echo "completion of $what differs from --help:" >&2
    diff <(echo "$expected") <(echo "$actual") >&2
    failed=1
  fi
}

help="$("$cli" --help)"
same "the commands" "$( (listed_under Subcommands <<<"$help"; listed_under Options <<<"$help") | sort -u)" \
  "$(offered orrimap-cli "")"
for cmd in $(listed_under Subcommands <<<"$help"); do
  help="$("$cli" "$cmd" --help)"
  same "$cmd's options" "$(listed_under Options <<<"$help")" "$(offered orrimap-cli "$cmd" -)"
  # Options with a set of choices, shown as --name TEXT:{a,b,c}.
  while read -r names choices; do
    for name in ${names//,/ }; do
      same "$cmd $name" "$(tr ',' '\n' <<<"$choices" | sort -u)" "$(offered orrimap-cli "$cmd" "$name" "")"
    done
  done < <(sed -nE 's/^  (-[^ ]+) [A-Z]+:\{([^}]*)\}.*/\1 \2/p' <<<"$help")
done
[ "$failed" -eq 0 ] && echo "the completion offers every command, option and choice of --help"
exit "$failed"
