#!/usr/bin/env python3
"""Writes the price workbook templates into conf/cnc_time/:
cnc_mach_price_sheet_copper.xlsx and cnc_mach_price_sheet_graphite.xlsx: a
title, the labels of the heading cells that config_calc_cnc_mach_time.def
names, and the column titles above the first body row (row 5) in the
shipped column order. Built with the EDM sheet's workbook writer, byte for
byte the same on every run:
    camplan/cnc_hours/template/make-workbooks.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
_spec = importlib.util.spec_from_file_location("edm_workbooks", os.path.join(ROOT, "edmsheet", "template", "make-workbooks.py"))
books = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(books)

# Column titles by order character (outside/cnc_hours_book_writer/cnc_hours_book_writer.h).
TITLES = {"1": "序号", "2": "电极名称", "3": "开料尺寸", "4": "实际尺寸", "5": "数量", "6": "材料", "7": "重量",
          "8": "粗火花位", "9": "精火花位", "A": "粗数量", "B": "精数量", "C": "中火花位", "D": "中数量",
          "E": "长", "F": "宽", "G": "高", "H": "料体积", "I": "单价", "J": "材料金额", "K": "单个加工时间",
          "L": "多个加工时间", "M": "每小时单价", "N": "单个加工费用", "O": "多个加工费用", "P": "费用合计", "Q": "模号",
          "R": "模仁号", "S": "客户", "T": "开单人", "U": "日期", "v": "图片"}
ORDER = "12v356A7IJKLMOP"


def cells(title):
    c = {(1, 1): (title, 1), (2, 1): ("客户", 0), (2, 3): ("模号", 0), (2, 5): ("模仁号", 0),
         (3, 1): ("开单人", 0), (3, 5): ("日期", 0)}
    for i, ch in enumerate(ORDER, 1):
        c[(4, i)] = (TITLES.get(ch, ""), 2)
    return c


if __name__ == "__main__":
    folder = os.path.join(ROOT, "conf", "cnc_time")
    books.write(os.path.join(folder, "cnc_mach_price_sheet_copper.xlsx"), "PRICE", cells("铜公加工价格单"))
    books.write(os.path.join(folder, "cnc_mach_price_sheet_graphite.xlsx"), "PRICE", cells("石墨电极加工价格单"))
    print("wrote the price workbook templates into", folder)
