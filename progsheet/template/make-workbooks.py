#!/usr/bin/env python3
"""Writes the program sheet's workbook template conf/prog_sheet_elec_auto.xlsx:
a title, the labels beside the heading cells that
config_prog_sheet_elec_auto.def names, and the column titles above the
first body row (row 6) in the shipped list order. Built with the EDM
sheet's workbook writer, byte for byte the same on every run:
    progsheet/template/make-workbooks.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("edm_workbooks", os.path.join(ROOT, "edmsheet", "template", "make-workbooks.py"))
books = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(books)

# Column titles by list-order character (outside/nc_run_book_writer).
TITLES = {"1": "序号", "2": "程式名", "3": "刀号", "4": "刀具", "5": "刀具规格", "6": "加工说明", "7": "侧余量",
          "8": "底余量", "9": "深度", "A": "刀长", "B": "时间", "C": "转速", "D": "进给", "E": "备注", "F": "刀柄"}


def cells(order):
    c = {(1, 1): ("电极程序单", 1), (2, 1): ("模具编号", 0), (2, 4): ("日期", 0), (2, 7): ("机床", 0),
         (3, 1): ("图档", 0), (4, 1): ("NC 目录", 0), (3, 7): ("总时间", 0), (4, 7): ("加工方向", 0)}
    for i, ch in enumerate(order, 1):
        c[(5, i)] = (TITLES.get(ch, ""), 2)
    return c


if __name__ == "__main__":
    path = os.path.join(ROOT, "conf", "prog_sheet_elec_auto.xlsx")
    books.write(path, "PROG", cells("123456789ABCDE"))
    print("wrote", path)
