#!/usr/bin/env python3
"""Writes tests/fixtures/entry_sort_golden.txt: lists of 2-60 lines with many
equal keys and the order the entry sort leaves them in, worked out here step
by step from the sort's written rules (gap schedule, passes, duplicate rule),
apart from the program's own code.

Each case is three lines: "start length remove-duplicates", the list before
and the list after, each as its lines joined by "|"."""

import os
import random

NO_KEY = "\xfe"


def key_of(line, start, length):
    key = line[start - 1:start - 1 + length].upper()
    return key if key else NO_KEY * length


def forward(lines, keys, gap, remove, length):
    changes = 0
    for j in range(0, len(lines) - gap):
        if keys[j] > keys[j + gap]:
            keys[j], keys[j + gap] = keys[j + gap], keys[j]
            lines[j], lines[j + gap] = lines[j + gap], lines[j]
            changes += 1
        elif lines[j] and remove and lines[j] == lines[j + gap]:
            changes += 1
            lines[j] = ""
            keys[j] = NO_KEY * length
    return changes


def backward(lines, keys, gap, remove, length):
    changes = 0
    for j in range(len(lines) - 1, gap - 1, -1):
        if keys[j - gap] > keys[j]:
            keys[j], keys[j - gap] = keys[j - gap], keys[j]
            lines[j], lines[j - gap] = lines[j - gap], lines[j]
            changes += 1
        elif lines[j] and remove and lines[j] == lines[j - gap]:
            changes += 1
            lines[j] = ""
            keys[j] = NO_KEY * length
    return changes


def entry_sort(lines, start, length, remove):
    lines = list(lines)
    n = len(lines)
    if n < 2:
        return lines
    keys = [key_of(line, start, length) for line in lines]
    gap = round(n / 2)  # Python rounds halves to the even neighbour
    bound = float(n)
    few = n // 5
    while True:
        changes = forward(lines, keys, gap, remove, length)
        if few < changes < bound:
            bound = changes + 1
            gap -= 1
        else:
            gap = gap // 2 + 1
            bound = float(n)
        if gap <= 2:
            break
    while gap > 1:
        if forward(lines, keys, gap, remove, length) < 5:
            gap = 1
    changes = 10
    while changes > 5:
        changes = backward(lines, keys, 1, remove, length)
    while changes > 0:
        changes = forward(lines, keys, 1, remove, length)
    return lines


def cases():
    rng = random.Random(1991)
    for n in range(2, 61):
        for kinds in range(3):
            if kinds == 0:
                # Two keys only, each line told apart by its number.
                lines = [rng.choice("ab") + "%02d" % i for i in range(n)]
                yield 1, 1, 0, lines
            elif kinds == 1:
                # Four keys in both letter cases, some lines without a key.
                lines = [rng.choice("aAbBcd") + "%02d" % i if rng.random() > 0.1 else "" for i in range(n)]
                yield 1, 1, 0, lines
            else:
                # The day display's key, with identical lines to remove.
                texts = ["05JAN91  08:30 Bus", "05JAN91  14:00 Dentist", "05JAN    Birthday",
                         "05JAN91  08:30 Car", "05JAN91  lunch", "05JAN91  LUNCH", "05JAN"]
                lines = [rng.choice(texts) for _ in range(n)]
                yield 6, 9, 1, lines


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "entry_sort_golden.txt")
    with open(out, "w", encoding="latin-1", newline="\n") as f:
        for start, length, remove, lines in cases():
            f.write("%d %d %d\n" % (start, length, remove))
            f.write("|".join(lines) + "\n")
            f.write("|".join(entry_sort(lines, start, length, remove)) + "\n")


if __name__ == "__main__":
    main()
