#!/usr/bin/env bash
# Soak: plays LEVELS autoplay levels (default 100), shared over the seeds given (default 1 2 3 4), in the
# sanitizer build, and fails on any sanitizer report (address, undefined behaviour, leaks), any
# non-finite warning or a failed run. Then measures memory growth in the developer build: the peak
# resident size of the first seed's whole share of levels against that of its first tenth.
#   scripts/soak.sh [LEVELS] [SEED...]
set -euo pipefail
cd "$(dirname "$0")/.."
levels="${1:-100}"
shift || true
if [ $# -gt 0 ]; then seeds=("$@"); else seeds=(1 2 3 4); fi
per_seed=$(( (levels + ${#seeds[@]} - 1) / ${#seeds[@]} ))

./scripts/install-deps.sh
for preset in asan dev; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" --target matchfall
done

logs="build/asan/soak"
rm -rf "$logs"
mkdir -p "$logs"
echo "soak: $per_seed levels for each of the seeds ${seeds[*]} in the sanitizer build"
pids=()
for seed in "${seeds[@]}"; do
  (
    data="$(mktemp -d)"
    trap 'rm -rf "$data"' EXIT
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      build/asan/app/matchfall --headless --autoplay --levels "$per_seed" --seed "$seed" --data-dir "$data" \
      >"$logs/seed-$seed.log" 2>&1
  ) &
  pids+=($!)
done
failed=0
for i in "${!seeds[@]}"; do
  seed="${seeds[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  log="$logs/seed-$seed.log"
  reports=$(grep -a -c -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|non-finite" "$log" || true)
  echo "seed $seed: exit $status, $reports reports ($log)"
  if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
    failed=1
    grep -a -m 5 -E "ERROR: |runtime error:|non-finite" "$log" || true
  fi
done

# Peak resident size, in KiB, of one headless run of the developer build.
peak_kib() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, tempfile
with tempfile.TemporaryDirectory() as data:
    subprocess.run(sys.argv[1:] + ["--data-dir", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)
PY
}
first=$(( per_seed / 10 > 0 ? per_seed / 10 : 1 ))
short=$(peak_kib build/dev/app/matchfall --headless --autoplay --levels "$first" --seed "${seeds[0]}")
long=$(peak_kib build/dev/app/matchfall --headless --autoplay --levels "$per_seed" --seed "${seeds[0]}")
echo "memory: peak $short KiB after $first levels, $long KiB after $per_seed levels: growth $(( long - short )) KiB"

if [ "$failed" -ne 0 ]; then
  echo "soak: FAILED" >&2
  exit 1
fi
echo "soak: $(( per_seed * ${#seeds[@]} )) levels, no reports"
