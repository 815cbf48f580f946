#!/usr/bin/python3
"""Character accuracy of a recognised text against its truth, in %: 1 - edit distance / length,
over the characters that are not blanks, after NFKC (full- and half-width forms count alike).

    score.py TRUTH RECOGNISED
"""
import sys
import unicodedata


def characters(text):
    return [c for c in unicodedata.normalize("NFKC", text) if not c.isspace()]


def distance(a, b):
    previous = list(range(len(b) + 1))
    for i, ca in enumerate(a, 1):
        current = [i]
        for j, cb in enumerate(b, 1):
            current.append(min(previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (ca != cb)))
        previous = current
    return previous[-1]


truth = characters(open(sys.argv[1], encoding="utf-8").read())
recognised = characters(open(sys.argv[2], encoding="utf-8", errors="replace").read())
print(f"{max(0.0, 1 - distance(truth, recognised) / max(1, len(truth))) * 100:.1f}")
