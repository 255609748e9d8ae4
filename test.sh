#!/usr/bin/env bash
# Builds and runs the tests. No display or sound card is needed.
#   ./test.sh                  plain build in build/, all tests
#   ./test.sh --asan           AddressSanitizer and UBSan build in build-asan/, all tests but two whole-game replays
#   ./test.sh --tsan           ThreadSanitizer build in build-tsan/, the threaded tests
#   ./test.sh --fuzz SECONDS   clang libFuzzer build in build-fuzz/, each target for SECONDS
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
cd "$root"
scripts/install-deps.sh

export SDL_VIDEODRIVER=offscreen MESA_GLES_VERSION_OVERRIDE=2.0 ALSOFT_DRIVERS=null
jobs="${DT_JOBS:-$(nproc)}"
mode="${1:-}"
case "$mode" in
"")
    scripts/build.sh build
    ctest --test-dir build -j "$jobs" --output-on-failure --timeout 300
    ;;
--asan)
    scripts/build.sh build-asan -DDT_SANITIZE=address,undefined -DDT_BENCH=OFF
    export ASAN_OPTIONS=handle_segv=0:detect_leaks=0:allow_user_segv_handler=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    # A test that drives the game's world under AddressSanitizer holds up to 4 GB, so no more run
    # at once than the free memory holds at 3 GB each: past that the kernel kills one of them.
    available_kb=$(awk '/^MemAvailable:/ { print $2 }' /proc/meminfo)
    memory_jobs=$((available_kb / (3 * 1024 * 1024)))
    [ "$memory_jobs" -ge 1 ] || memory_jobs=1
    [ "$memory_jobs" -ge "$jobs" ] || jobs=$memory_jobs
    # The career and the killed-anywhere runs replay whole games whose cost is the software
    # rasteriser's; the plain run plays them, and the monkey and the fifty rounds take the library
    # through the sanitizers.
    ctest --test-dir build-asan -j "$jobs" --output-on-failure --timeout 600 -E '^(CareerRun|KilledAnywhere)\.'
    ;;
--tsan)
    scripts/build.sh build-tsan -DDT_SANITIZE=thread -DDT_BENCH=OFF
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/Tests/tsan.supp"
    ctest --test-dir build-tsan -j "$jobs" --output-on-failure --timeout 600 -R Threaded
    ;;
--fuzz)
    seconds="${2:?usage: ./test.sh --fuzz SECONDS}"
    DT_TARGET=fuzzers scripts/build.sh build-fuzz -DDT_FUZZ=ON -DDT_BENCH=OFF \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
    # An undefined-behaviour report is a finding like a crash: it stops the target.
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    for target in build-fuzz/Tests/fuzz-*; do
        [ -x "$target" ] || continue
        name="$(basename "$target")"
        corpus="$root/build-fuzz/corpus/$name"
        mkdir -p "$corpus"
        seeds="$root/Tests/Fuzz/seeds/${name#fuzz-}"
        [ -d "$seeds" ] || seeds=""
        echo "== $name for ${seconds}s"
        "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -malloc_limit_mb=512 -timeout=10 \
            "$corpus" $seeds
    done
    ;;
*)
    echo "test.sh: unknown option '$mode'" >&2
    exit 2
    ;;
esac
