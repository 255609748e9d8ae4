#!/usr/bin/env bash
# build.sh DIR [cmake options...]: configures DIR once with Ninja and builds it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"; shift
jobs="${DT_JOBS:-$(nproc)}"
# The JDK that Debian installs, unless the caller named one.
if [ -z "${JAVA_HOME:-}" ] && [ -d /usr/lib/jvm/java-17-openjdk-amd64 ]; then
    export JAVA_HOME=/usr/lib/jvm/java-17-openjdk-amd64
fi
if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@" >/dev/null
fi
cmake --build "$dir" -j "$jobs" ${DT_TARGET:+--target "$DT_TARGET"}
