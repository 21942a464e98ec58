#!/usr/bin/env bash
# tools/settings-untouched.sh COMMAND [ARG...]
# Runs the command (CI: ./test.sh), then fails when it left anything of ours changed under the user's
# real settings folder (${XDG_CONFIG_HOME:-~/.config}/sorvani): tests keep settings of their own.
set -euo pipefail
if [ $# -eq 0 ]; then
    echo "usage: $0 COMMAND [ARG...]" >&2
    exit 2
fi
settings="${XDG_CONFIG_HOME:-$HOME/.config}/sorvani"

snapshot() {
    if [ -d "$settings" ]; then
        (cd "$settings" && find . -type f -print0 | sort -z | xargs -0r sha256sum)
    else
        echo "absent"
    fi
}

before=$(snapshot)
"$@"
after=$(snapshot)
if [ "$before" != "$after" ]; then
    echo "settings-untouched: the run changed $settings:" >&2
    diff <(echo "$before") <(echo "$after") >&2 || true
    exit 1
fi
