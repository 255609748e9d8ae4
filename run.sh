#!/usr/bin/env bash
# Builds and plays the game; its arguments go to the launcher (see ./run.sh --help).
#   ./run.sh --bench    runs the benchmarks instead
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/install-deps.sh
scripts/build.sh build
if [ "${1:-}" = "--bench" ]; then
    shift
    exec build/Bench/dusktrail-bench "$@"
fi
exec build/Desktop/dusktrail-run "$@"
