#!/usr/bin/env python3
"""Writes a drawing with a very large layer table: COUNT layers in shuffled name order, some of
them off, and one line on each of a few of them.

Usage: many_layers.py OUT.dxf [--count N]   (N defaults to 1,000,000; about 30 MB)

Plain Python, no DXF library: the records alone, as short as a reader accepts them.
"""

import argparse
import random


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--count", type=int, default=1_000_000)
    args = parser.parse_args()

    names = [f"L{i:07d}" for i in range(args.count)]
    random.Random(7).shuffle(names)  # the list sorts them, as it must for any drawing
    with open(args.out, "w", encoding="ascii", newline="\n") as f:
        f.write("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n0\nENDSEC\n")
        f.write("0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nLAYER\n")
        for i, name in enumerate(names):
            colour = i % 255 + 1
            if i % 10 == 0:
                colour = -colour  # a layer that is off
            f.write(f"0\nLAYER\n2\n{name}\n62\n{colour}\n")
        f.write("0\nENDTAB\n0\nENDSEC\n0\nSECTION\n2\nENTITIES\n")
        for i, name in enumerate(names[:100]):
            f.write(f"0\nLINE\n8\n{name}\n10\n0\n20\n{i}\n11\n100\n21\n{i}\n")
        f.write("0\nENDSEC\n0\nEOF\n")


if __name__ == "__main__":
    main()
