#!/usr/bin/env bash
# Builds the game (installing what it needs) and starts it in a window.
# Any arguments are passed to the game, e.g. scripts/play.sh --scene GameMap --size 1600x900
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" "$root/build"
exec "$root/build/furrow" "$@"
