#!/usr/bin/env python3
"""Prints the cells of a workbook's first sheet as read by openpyxl, one
"A1=value" line each, with "|weight" when the cell has a border on all four
sides of one weight. The tests read workbooks through it, so a workbook the
system writes is checked by a reader that is not the system's own."""
import sys

import openpyxl


def main(path, types=False):
    # Read from a file object: openpyxl judges a path by its extension, and
    # the command fills a temporary copy named ".kxnew".
    with open(path, "rb") as stream:
        sheet = openpyxl.load_workbook(stream).worksheets[0]
    if types:
        _print_types(sheet)
    else:
        _print(sheet)


def _print_types(sheet):
    """One "A1 n" (a number cell) or "A1 s" (a text) line per filled cell."""
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            kind = "n" if isinstance(cell.value, (int, float)) else "s"
            print("%s %s" % (cell.coordinate, kind))


def _print(sheet):
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value
            if isinstance(value, float) and value.is_integer():
                value = int(value)
            line = "%s=%s" % (cell.coordinate, value)
            b = cell.border
            sides = {b.left.style, b.right.style, b.top.style, b.bottom.style}
            if len(sides) == 1 and None not in sides:
                line += "|" + sides.pop()
            print(line)


if __name__ == "__main__":
    main(sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == "--types")
