#!/usr/bin/env python3
"""Writes conf/check_point.xlsx, the template of the inspection-point
workbook: header labels beside the cells that conf/check_point.def names,
column titles above the first body row. Uses the workbook writer of the EDM
sheet templates, so both are plain Office Open XML written byte for byte the
same on every run:
    elecinfo/template/make-check-point-book.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
spec = importlib.util.spec_from_file_location(
    "make_workbooks", os.path.join(ROOT, "edmsheet", "template", "make-workbooks.py"))
books = importlib.util.module_from_spec(spec)
spec.loader.exec_module(books)


def check_points():
    cells = {(1, 1): ("检测点数据", 1),
             (2, 1): ("零件名称", 0), (2, 3): ("日期", 0), (2, 5): ("探针直径", 0)}
    for i, t in enumerate(["点号", "X", "Y", "Z"], 1):
        cells[(4, i)] = (t, 2)
    return cells


if __name__ == "__main__":
    path = os.path.join(ROOT, "conf", "check_point.xlsx")
    books.write(path, "CHECK_PT", check_points())
    print("wrote", path)
