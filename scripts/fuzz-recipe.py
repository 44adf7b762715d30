#!/usr/bin/env python3
"""Turns an input a fuzz target failed on into a regression recipe (fuzz/drivers/fuzz_recipe.h).

    scripts/fuzz-recipe.py <target> <failing input> [seed corpus directory] > fuzz/regressions/x.recipe

The recipe starts from the seed of the target that differs from the input in the fewest bytes
(the seed corpus is build-fuzz/fuzz/corpus/<target> unless given) and lists the changes.
"""
import os
import sys


def changes(seed, data):
    """The set commands that turn seed into data, then a cut when data is shorter."""
    lines = []
    run_start, run = None, []
    for i in range(len(data)):
        if i < len(seed) and seed[i] == data[i]:
            if run:
                lines.append((run_start, run))
                run = []
            continue
        if not run:
            run_start = i
        run.append(data[i])
    if run:
        lines.append((run_start, run))
    return lines


def recipe(target, data, corpus):
    best = None
    for name in sorted(os.listdir(corpus)):
        if name.startswith("."):
            continue
        with open(os.path.join(corpus, name), "rb") as f:
            seed = f.read()
        sets = changes(seed, data)
        cost = sum(len(run) + 8 for _, run in sets) + (len(data) < len(seed))
        if best is None or cost < best[0]:
            best = (cost, name, seed, sets)
    empty_cost = len(data)
    out = ["input " + target]
    if best is not None and best[0] < empty_cost:
        _, name, seed, sets = best
        out.append("seed " + name)
        if len(data) < len(seed):
            out.append("cut %d" % len(data))
    else:
        sets = changes(b"", data)
    for start, run in sets:
        for at in range(0, len(run), 32):
            piece = run[at:at + 32]
            out.append("set 0x%x %s" % (start + at, " ".join("%02x" % b for b in piece)))
    return "\n".join(out) + "\n"


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    target, path = sys.argv[1], sys.argv[2]
    corpus = sys.argv[3] if len(sys.argv) == 4 else os.path.join("build-fuzz", "fuzz", "corpus", target)
    with open(path, "rb") as f:
        data = f.read()
    sys.stdout.write(recipe(target, data, corpus))


if __name__ == "__main__":
    main()
