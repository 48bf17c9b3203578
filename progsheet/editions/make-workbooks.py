#!/usr/bin/env python3
"""Writes the editions' workbook templates conf/prog_sheet_elec.xlsx,
conf/prog_sheet_mr_auto.xlsx and conf/prog_sheet_mr.xlsx with the program
sheet's workbook generator (progsheet/template/make-workbooks.py): its
heading labels and column titles under each edition's title, byte for
byte the same on every run:
    progsheet/editions/make-workbooks.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("prog_workbooks", os.path.join(ROOT, "progsheet", "template",
                                                                                "make-workbooks.py"))
sheet = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(sheet)

EDITIONS = {"prog_sheet_elec.xlsx": "手动电极程序单", "prog_sheet_mr_auto.xlsx": "模仁程序单",
            "prog_sheet_mr.xlsx": "手动模仁程序单"}

if __name__ == "__main__":
    for name, title in EDITIONS.items():
        cells = sheet.cells("123456789ABCDE")
        cells[(1, 1)] = (title, 1)
        if "_mr" in name:
            cells[(2, 10)] = ("工件编号", 0)
            cells[(3, 10)] = ("工件类型", 0)
        path = os.path.join(ROOT, "conf", name)
        sheet.books.write(path, "PROG", cells)
        print("wrote", path)
