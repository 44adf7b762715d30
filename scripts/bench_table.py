"""Prints the ratio table of a benchmark run: for each row and label, the floor's real time,
the library's real time and their ratio. Benchmarks are named "<row>:floor/<label>" and
"<row>:vemo/<label>"; with repetitions the medians are used."""
import json
import re
import sys

NAME = re.compile(r"^(?P<row>.*):(?P<side>floor|vemo)/(?P<label>.*?)(/real_time)?$")
TO_NS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def read_times(path):
    with open(path, encoding="utf-8") as file:
        run = json.load(file)
    times, errors, order = {}, {}, []
    has_medians = any(b.get("aggregate_name") == "median" for b in run["benchmarks"])
    for bench in run["benchmarks"]:
        if has_medians and bench.get("aggregate_name") != "median":
            continue
        match = NAME.match(bench.get("run_name", bench["name"]))
        if not match:
            continue
        key = (match["row"], match["label"])
        if key not in order:
            order.append(key)
        if bench.get("error_occurred"):
            errors[key] = bench.get("error_message", "failed")
            continue
        times[key + (match["side"],)] = bench["real_time"] * TO_NS[bench["time_unit"]]
    return run.get("context", {}), order, times, errors


def show(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("us", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def main():
    context, order, times, errors = read_times(sys.argv[1])
    print(f"{context.get('num_cpus', '?')} CPUs at {context.get('mhz_per_cpu', '?')} MHz")
    print("| work | size | floor | vemo | ratio |")
    print("|---|---|---|---|---|")
    for row, label in order:
        floor = times.get((row, label, "floor"))
        vemo = times.get((row, label, "vemo"))
        if (row, label) in errors or floor is None or vemo is None:
            reason = errors.get((row, label), "missing")
            print(f"| {row} | {label} | | | {reason} |")
            continue
        print(f"| {row} | {label} | {show(floor)} | {show(vemo)} | {vemo / floor:.2f}x |")


if __name__ == "__main__":
    main()
