#!/usr/bin/env python3
"""Prints how many dark pixels each workbook's picture has within two pixels
of its edge: a view, dimension or text the picture cuts leaves ink there.
Reads the bitmap out of the workbook (xl/media) on its own, one line per
workbook: "PATH COUNT"."""
import struct
import sys
import zipfile


def edge_ink(data, band=2, dark=128):
    offset = struct.unpack_from("<I", data, 10)[0]
    width, height = struct.unpack_from("<ii", data, 18)
    bits = struct.unpack_from("<H", data, 28)[0]
    if bits not in (24, 32):
        raise SystemExit("a %d-bit picture" % bits)
    step = bits // 8
    row_size = (bits * width + 31) // 32 * 4
    count = 0
    for y in range(abs(height)):
        row = data[offset + y * row_size: offset + (y + 1) * row_size]
        edge_row = y < band or y >= abs(height) - band
        for x in range(width):
            if not (edge_row or x < band or x >= width - band):
                continue
            b, g, r = row[step * x], row[step * x + 1], row[step * x + 2]
            if (r + g + b) / 3 < dark:
                count += 1
    return count


def main(paths):
    for path in paths:
        with zipfile.ZipFile(path) as book:
            media = [n for n in book.namelist() if n.startswith("xl/media/") and n.endswith(".bmp")]
            if not media:
                print("%s none" % path)
                continue
            print("%s %d" % (path, sum(edge_ink(book.read(n)) for n in media)))


if __name__ == "__main__":
    main(sys.argv[1:])
