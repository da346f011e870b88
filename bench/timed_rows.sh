# The rows of bench/compare.sh and bench/compare_records.sh that time two
# long commands against each other: each pair runs alternately, `runs`
# times, and the ratio shown is the median of the pairs' ratios.
# Sourced; `runs` is the caller's.

seconds() {  # command words: the wall time of one run, output to /dev/null
    local start end
    start=$(date +%s.%N)
    env "$@" >/dev/null
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
timed_row() {  # label, reference label, command words, --, reference command words
    local label=$1 reference=$2 a=() b=() ratios=() ta=() tb=() i
    shift 2
    while [[ $1 != -- ]]; do a+=("$1"); shift; done
    shift
    b=("$@")
    for ((i = 0; i < runs; i++)); do
        ta+=("$(seconds "${a[@]}")")
        tb+=("$(seconds "${b[@]}")")
        ratios+=("$(echo "${tb[i]} / ${ta[i]}" | bc -l)")
    done
    printf '%-48s %9.3f s  %9.3f s  %7.2fx\n' "$label / $reference" "$(median "${ta[@]}")" \
        "$(median "${tb[@]}")" "$(median "${ratios[@]}")"
}
