#!/usr/bin/env python3
"""Prints the pictures of a workbook's first sheet as openpyxl reads them,
one line each: "FROM:TO FORMAT WIDTHxHEIGHT" with the anchor's first cell and
the cell whose top left corner ends it (a two-cell anchor); then the first
sheet's cells as "A1=value" lines. A workbook the system writes is so checked
by a reader that is not the system's own."""
import sys

import openpyxl
from openpyxl.utils import get_column_letter


def cell(marker):
    return "%s%d" % (get_column_letter(marker.col + 1), marker.row + 1)


def main(path):
    with open(path, "rb") as stream:
        sheet = openpyxl.load_workbook(stream).worksheets[0]
    for image in sheet._images:
        anchor = image.anchor
        print("%s:%s %s %dx%d" % (cell(anchor._from), cell(anchor.to), image.format.lower(),
                                 image.width, image.height))
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                print("%s=%s" % (c.coordinate, c.value))


if __name__ == "__main__":
    main(sys.argv[1])
