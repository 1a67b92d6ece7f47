#!/usr/bin/env bash
# Runs the benchmarks one per process, each several times, on one or more
# generated homes, and prints the README's table: for each benchmark and home
# the median ratio to its baseline over the repetitions (with the lowest and
# highest in brackets; a benchmark that reports its `goal`, its goal in place
# of the ratio; `flat` beside the ratio where reported), or its median time
# when it has no baseline, and the
# peak resident memory: the operation's own (the `peak_MB` counter a
# benchmark measured beside its baseline reports, median over the
# repetitions), else the process's.
#
#   bench/run-table.sh [-r REPETITIONS] [-f REGEX] HOME [HOME ...]
#
# REPETITIONS defaults to 5; REGEX (extended, matched against the names
# `--benchmark_list_tests` prints) chooses the benchmarks, all by default. A
# pair X / XRaw is shown as one row: the ratio of their median times. The
# process's peak memory is read by GNU time (/usr/bin/time) when it is
# installed.
# Progress goes to standard error, the table to standard output.
set -euo pipefail
cd "$(dirname "$0")/.."

REPS=5
FILTER='.'
while getopts 'r:f:' opt; do
  case $opt in
    r) REPS=$OPTARG ;;
    f) FILTER=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 1 ] || { echo "uso: $0 [-r REPETICIONES] [-f REGEX] CARPETA [CARPETA ...]" >&2; exit 2; }

BENCH=build/bench/tralvio_bench
[ -x "$BENCH" ] || { echo "no existe $BENCH: compile primero (tools/build.sh)" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen
TIMER=()
[ -x /usr/bin/time ] && TIMER=(/usr/bin/time -f 'PEAK_KB %M' -o)

WORK=$(mktemp -d /tmp/tralvio-benchtable.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

mapfile -t NAMES < <("$BENCH" --benchmark_list_tests 2>/dev/null | grep -E -- "$FILTER" || true)
[ ${#NAMES[@]} -gt 0 ] || { echo "ningun benchmark coincide con $FILTER" >&2; exit 1; }

# The name as a regular expression that matches it alone.
quoted() { printf '%s' "$1" | sed 's/[]*.^$+?(){}|[]/\\&/g'; }

# One line per benchmark and home in $WORK/results: home index, name, median
# time, unit, median ratio, lowest ratio, highest ratio, peak MB.
index=0
for home in "$@"; do
  index=$((index + 1))
  for name in "${NAMES[@]}"; do
    echo "[$index/$#] $name" >&2
    pattern=^$(quoted "$name")\$
    out="$WORK/out.csv"
    peak="$WORK/peak"
    : >"$peak"
    if [ ${#TIMER[@]} -gt 0 ]; then
      TRALVIO_BENCH_HOME="$home" "${TIMER[@]}" "$peak" "$BENCH" --benchmark_filter="$pattern" \
        --benchmark_repetitions="$REPS" --benchmark_format=csv >"$out" 2>/dev/null || true
    else
      TRALVIO_BENCH_HOME="$home" "$BENCH" --benchmark_filter="$pattern" \
        --benchmark_repetitions="$REPS" --benchmark_format=csv >"$out" 2>/dev/null || true
    fi
    awk -F, -v home="$index" -v name="$name" -v peakfile="$peak" '
      function median(a, n,   i, j, t) {
        for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
        return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
      }
      NR == 1 || !/^"/ { if ($1 == "name") for (i = 1; i <= NF; i++) { c = $i; gsub(/"/, "", c); col[c] = i }; next }
      {
        n = $1; gsub(/"/, "", n)
        if (n != name) next
        if (col["error_occurred"] && $col["error_occurred"] == "true") { failed = 1; next }
        t[++k] = $col["real_time"]; unit = $col["time_unit"]
        if (col["peak_MB"] && $col["peak_MB"] != "") own[++o] = $col["peak_MB"]
        if (col["ratio"] && $col["ratio"] != "") { r[++m] = $col["ratio"]; rr[m] = $col["ratio"] }
        if (col["goal"] && $col["goal"] != "") { g[++gn] = $col["goal"]; gg[gn] = $col["goal"] }
        if (col["flat"] && $col["flat"] != "") f[++fn] = $col["flat"]
      }
      END {
        pk = ""
        while ((getline line < peakfile) > 0) if (line ~ /^PEAK_KB /) pk = sprintf("%.0f", substr(line, 9) / 1024)
        if (o > 0) pk = sprintf("%.0f", median(own, o))
        if (failed || k == 0) { printf "%s\t%s\t-\t-\t-\t-\t-\t%s\t\t\n", home, name, pk; exit }
        lo = hi = ""; kind = ""
        # A benchmark that gives its goal is judged by it, not by its ratio.
        if (gn > 0) { m = gn; for (i = 1; i <= m; i++) { r[i] = g[i]; rr[i] = gg[i] }; kind = "goal" }
        if (m > 0) {
          for (i = 1; i <= m; i++) { if (lo == "" || rr[i] < lo) lo = rr[i]; if (hi == "" || rr[i] > hi) hi = rr[i] }
          ratio = median(r, m)
        } else ratio = ""
        printf "%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n", home, name, median(t, k), unit, ratio, lo, hi, pk, kind,
          (fn > 0 ? median(f, fn) : "")
      }' "$out" >>"$WORK/results"
  done
done

# The table: one row per benchmark (a Raw twin folded into its pair), one
# ratio column and one memory column per home.
awk -F'\t' -v homes="$#" '
  function shown(n) { sub(/^BM_/, "", n); sub(/\/iterations:[0-9]+$/, "", n); return n }
  function cell(h, n,   key, raw) {
    key = h SUBSEP n
    if (!(key in time) || time[key] == "-") return "falló"
    if (kind[key] == "goal") return sprintf("goal %.2f (%.2f–%.2f)", ratio[key], lo[key], hi[key])
    if (ratio[key] != "")
      return sprintf("%.2f× (%.2f–%.2f)", ratio[key], lo[key], hi[key]) (flat[key] != "" ? sprintf(", flat %.2f", flat[key]) : "")
    raw = h SUBSEP twin[n]
    if (twin[n] != "" && (raw in time) && time[raw] != "-" && time[raw] > 0)
      return sprintf("%.2f×", time[key] / time[raw])
    return sprintf(time[key] >= 100 ? "%.0f %s" : "%.3g %s", time[key], unit[key])
  }
  {
    key = $1 SUBSEP $2
    time[key] = $3; unit[key] = $4; ratio[key] = $5; lo[key] = $6; hi[key] = $7; peak[key] = $8; kind[key] = $9
    flat[key] = $10
    if (!($2 in seen)) { seen[$2] = 1; order[++count] = $2 }
  }
  END {
    for (i = 1; i <= count; i++) {
      n = order[i]; base = n; sub(/\/iterations:[0-9]+$/, "", base)
      split(base, parts, "/"); stem = parts[1]
      if (stem ~ /Raw$/) continue
      for (j = 1; j <= count; j++) {
        other = order[j]; ob = other; sub(/\/iterations:[0-9]+$/, "", ob)
        rest = substr(base, length(stem) + 1)
        if (ob == stem "Raw" rest) twin[n] = other
      }
    }
    header = "| Benchmark |"; rule = "| --- |"
    for (h = 1; h <= homes; h++) { header = header " " h " |"; rule = rule " --- |" }
    header = header " Peak MB |"; rule = rule " --- |"
    print header; print rule
    for (i = 1; i <= count; i++) {
      n = order[i]; base = n; sub(/\/iterations:[0-9]+$/, "", base); split(base, parts, "/")
      if (parts[1] ~ /Raw$/) continue
      row = "| `" shown(n) "` |"; mem = ""
      for (h = 1; h <= homes; h++) {
        row = row " " cell(h, n) " |"
        mem = mem (h > 1 ? " / " : "") (peak[h SUBSEP n] != "" ? peak[h SUBSEP n] : "–")
      }
      print row " " mem " |"
    }
  }' "$WORK/results"
