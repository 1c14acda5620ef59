#!/usr/bin/env python3
"""Writes hostile DXF drawings: small files that cost much time or memory to load or draw.

Usage: hostile_shapes.py OUTDIR [--scale S]

Each shape is one file in OUTDIR; --scale multiplies the record counts (1.0 gives the sizes
the timing script measures). Plain Python, no DXF library: the files are the records alone.
"""

import argparse
import os


def entities(body):
    return "0\nSECTION\n2\nENTITIES\n" + body + "0\nENDSEC\n0\nEOF\n"


scale = 1.0


def write(path, text):
    with open(path, "w", encoding="ascii", newline="\n") as f:
        f.write(text)


def text_record(x, y, height, s, extra=""):
    return f"0\nTEXT\n8\n0\n10\n{x}\n20\n{y}\n30\n0\n40\n{height}\n1\n{s}\n{extra}"


def block_of_texts(texts, inserts):
    # One block of visible texts, inserted over and over at almost the same place, so that
    # every expanded text is large on the screen.
    block = "".join(text_record(i % 50 * 10, i // 50 * 10, 8, f"T{i}") for i in range(texts))
    refs = "".join(f"0\nINSERT\n8\n0\n2\nB\n10\n{j * 0.01}\n20\n0\n30\n0\n" for j in range(inserts))
    return (
        "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\nB\n70\n0\n10\n0\n20\n0\n30\n0\n"
        + block
        + "0\nENDBLK\n0\nENDSEC\n"
        + entities(refs)
    )


def many_texts(count):
    # Short texts on a grid, each a few pixels high when the drawing is fitted into 1920 x 1080.
    columns = 1000
    return entities("".join(text_record(i % columns * 10, i // columns * 10, 20, "AB12") for i in range(count)))


def minimal_records(record, size):
    return entities(record * max(1, int(size * scale) // len(record)))


def mtext_paragraphs(chunks, breaks):
    chunk = "\\P" * breaks
    body = "0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n1\n" + "".join(f"3\n{chunk}\n" for _ in range(chunks))
    return entities(body + "1\nend\n")


def escape_texts(count, escapes):
    s = "".join(f"\\U+{0x4E00 + i:04X}" for i in range(escapes))
    return entities("".join(text_record(i, 0, 0.001, s) for i in range(count)))


def bad_ellipses():
    # Ellipses whose end parameter lies before their start, and one of +-1e308, among lines.
    body = ""
    for start, end in ((7, 0), (12, -12), (1e308, -1e308), (-1e308, 1e308)):
        body += f"0\nELLIPSE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n40\n0.5\n41\n{start!r}\n42\n{end!r}\n"
    body += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n100\n21\n100\n31\n0\n"
    body += text_record(0, 0, 5, "rot", "50\n-1e308\n")
    return entities(body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("outdir")
    parser.add_argument("--scale", type=float, default=1.0)
    args = parser.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    global scale
    scale = args.scale

    def n(count):
        return max(1, int(count * args.scale))

    shapes = {
        "block_texts_2000x2000": block_of_texts(n(2000), n(2000)),
        "texts_500k": many_texts(n(500_000)),
        "ellipse_min_4.5MB": minimal_records("0\nELLIPSE\n11\n1\n", 4_500_000),
        "ellipse_min_24MB": minimal_records("0\nELLIPSE\n11\n1\n", 24_000_000),
        "circle_ocs_24MB": minimal_records("0\nCIRCLE\n40\n1\n230\n-1\n", 24_000_000),
        "arc_ocs_24MB": minimal_records("0\nARC\n40\n1\n51\n359\n230\n-1\n", 24_000_000),
        "solid_24MB": minimal_records("0\nSOLID\n", 24_000_000),
        "3dface_24MB": minimal_records("0\n3DFACE\n", 24_000_000),
        "mtext_300x30000_par": mtext_paragraphs(n(300), n(30_000)),
        "unicode_escapes_21MB": escape_texts(n(2000), 1500),
        "bad_ellipses_and_rotation": bad_ellipses(),
    }
    for name, text in shapes.items():
        write(os.path.join(args.outdir, name + ".dxf"), text)


if __name__ == "__main__":
    main()
