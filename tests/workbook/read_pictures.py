#!/usr/bin/env python3
"""Prints the pictures of a workbook's first sheet as openpyxl reads them,
one line each: "FROM:TO FORMAT WIDTHxHEIGHT" with the anchor's first cell and
the cell whose top left corner ends it (a two-cell anchor), or "FROM+WxH
FORMAT WIDTHxHEIGHT row HEIGHT col WIDTH" with the extent in pixels the
picture is shown at (a one-cell anchor), the height of its cell's row in
pixels and the width of its column in pixels (none: the sheet's default,
shown as "-"); WIDTHxHEIGHT is the image's own size; then the first
sheet's cells as "A1=value" lines. A workbook the system writes is so checked
by a reader that is not the system's own."""
import sys

import openpyxl
from openpyxl.drawing.spreadsheet_drawing import OneCellAnchor
from openpyxl.utils import get_column_letter


def cell(marker):
    return "%s%d" % (get_column_letter(marker.col + 1), marker.row + 1)


def main(path):
    with open(path, "rb") as stream:
        sheet = openpyxl.load_workbook(stream).worksheets[0]
    for image in sheet._images:
        anchor = image.anchor
        if isinstance(anchor, OneCellAnchor):
            start = anchor._from
            height = sheet.row_dimensions[start.row + 1].height
            width = sheet.column_dimensions[get_column_letter(start.col + 1)].width
            print("%s+%dx%d %s %dx%d row %s col %s" % (
                cell(start), round(anchor.ext.width / 9525), round(anchor.ext.height / 9525),
                image.format.lower(), image.width, image.height,
                "-" if height is None else "%d" % (height / 0.75),
                "-" if not sheet.column_dimensions[get_column_letter(start.col + 1)].customWidth
                else "%d" % (width * 7)))
            continue
        print("%s:%s %s %dx%d" % (cell(anchor._from), cell(anchor.to), image.format.lower(),
                                 image.width, image.height))
    for row in sheet.iter_rows():
        for c in row:
            if c.value is not None:
                print("%s=%s" % (c.coordinate, c.value))


if __name__ == "__main__":
    main(sys.argv[1])
