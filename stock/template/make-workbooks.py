#!/usr/bin/env python3
"""Writes the single-electrode blank list's workbook templates into conf/:
single_kl_sheet.xlsx (blank workbooks), single_kl_sheet_graphite.xlsx
(graphite), erp_interface_sheet.xlsx (the shop system), the strip
list's group_kl_sheet.xlsx and the mould-part list's
part/workpiece_stock_bill_sheet.xlsx and part/part_erp_interface_sheet.xlsx: a title, the
labels of the heading cells that config_kl_single_sheet.def names, and the
column titles above the first body row (row 5) in the shipped column
orders. Built with the EDM sheet's workbook writer, byte for byte the same
on every run:
    stock/template/make-workbooks.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("edm_workbooks", os.path.join(ROOT, "edmsheet", "template", "make-workbooks.py"))
books = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(books)

# Column titles by order character (stock_bill_book_writer.h).
TITLES = {"1": "序号", "2": "电极名称", "3": "开料尺寸", "4": "实际尺寸", "5": "数量", "6": "材料", "7": "图片",
          "8": "面积", "9": "净重", "*": "料体积", "A": "粗火花位", "B": "精火花位", "C": "粗数量", "D": "精数量",
          "E": "备注", "F": "重量", "G": "模具编号", "H": "工件编号", "I": "单价", "J": "金额", "K": "电极备注",
          "L": "夹具名称", "M": "中火花位", "N": "中数量"}


def cells(title, order):
    c = {(1, 1): (title, 1), (2, 1): ("客户", 0), (2, 3): ("模具编号", 0), (2, 5): ("工件编号", 0),
         (3, 1): ("申请人", 0), (3, 5): ("日期", 0)}
    for i, ch in enumerate(order, 1):
        c[(4, i)] = (TITLES.get(ch, ""), 2)
    return c


# Column titles of the strip workbook (stock/strip_bill_records.h).
STRIP_TITLES = {"1": "序号", "2": "名称", "3": "开料尺寸", "4": "实际尺寸", "5": "数量", "6": "重量", "7": "电极",
                "8": "备注", "9": "材料"}


def strip_cells(title, order):
    c = cells(title, "")
    for i, ch in enumerate(order, 1):
        c[(4, i)] = (STRIP_TITLES.get(ch, ""), 2)
    return c


# Column titles of the mould-part workbooks (workpiece_bill_book_writer.h).
PART_TITLES = {"1": "体积", "2": "面积", "3": "图片", "4": "序号", "5": "零件名称", "6": "项目编号", "7": "图片",
               "8": "备料尺寸", "9": "实际尺寸", "A": "数量", "B": "材料编码", "C": "形状", "D": "零件类型",
               "E": "零件材料", "F": "直纹面", "G": "再加工", "H": "标准件", "I": "淬火", "J": "硬度", "K": "单位",
               "L": "附加项1", "M": "附加项2", "N": "备注", "O": "客户", "P": "申请人", "Q": "日期", "R": "料体积"}


def part_cells(title, order):
    c = {(1, 1): (title, 1), (2, 1): ("客户", 0), (2, 5): ("项目编号", 0), (3, 1): ("申请人", 0), (3, 5): ("日期", 0)}
    for i, ch in enumerate(order, 1):
        c[(4, i)] = (PART_TITLES.get(ch, ""), 2)
    return c


if __name__ == "__main__":
    conf = os.path.join(ROOT, "conf")
    books.write(os.path.join(conf, "single_kl_sheet.xlsx"), "KL", cells("电极备料单", "12345F6E"))
    books.write(os.path.join(conf, "single_kl_sheet_graphite.xlsx"), "KL", cells("石墨电极备料单", "12345F6E"))
    books.write(os.path.join(conf, "erp_interface_sheet.xlsx"), "ERP", cells("ERP 接口", "12356FGH"))
    books.write(os.path.join(conf, "group_kl_sheet.xlsx"), "STRIP", strip_cells("电极排料单", "1273568"))
    books.write(os.path.join(conf, "part", "workpiece_stock_bill_sheet.xlsx"), "PART",
                part_cells("模具零件备料单", "456B89AEN12R"))
    books.write(os.path.join(conf, "part", "part_erp_interface_sheet.xlsx"), "ERP", part_cells("ERP 接口", "4568AB9EN"))
    print("wrote the blank list's workbook templates into", conf)
