#!/usr/bin/env python3
"""Writes the EDM time workbooks into conf/edm_time/: edm_time_1.xlsx (the
time conditions: one a row from row 2, kind 粗/中/精, mould material,
electrode material, machining type, gap limit, projected-area rate, area
rate) and edm_time_result.xlsx (the result template: labels of the header
cells edm_time.def names and the column titles of its time order above
the first body row). Built with the EDM sheet's workbook writer, byte for
byte the same on every run:
    camplan/camtools/make-edm-time-workbooks.py
"""
import importlib.util
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
_spec = importlib.util.spec_from_file_location("edm_workbooks", os.path.join(ROOT, "edmsheet", "template", "make-workbooks.py"))
books = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(books)

CONDITIONS = [
    # kind mould  electrode  type  gap limit  projected rate  area rate
    ("粗", "钢材", "红铜", "清角", 1.0, 40.0, 0.0),
    ("粗", "钢材", "石墨", "清角", 1.0, 60.0, 0.0),
    ("中", "钢材", "红铜", "清角", 1.0, 25.0, 0.0),
    ("精", "钢材", "红铜", "清角", 1.0, 10.0, 200.0),
    ("精", "钢材", "石墨", "清角", 1.0, 15.0, 300.0),
    ("粗", "不锈钢", "红铜", "清角", 1.0, 30.0, 0.0),
    ("精", "不锈钢", "红铜", "清角", 1.0, 8.0, 150.0),
]


def conditions():
    cells = {}
    for i, t in enumerate(["类别", "模具材料", "电极材料", "加工类型", "火花位上限", "投影面积效率", "面积效率"], 1):
        cells[(1, i)] = (t, 2)
    for r, row in enumerate(CONDITIONS, 2):
        for c, v in enumerate(row, 1):
            cells[(r, c)] = (v if isinstance(v, str) else "%g" % v, 0)
    return cells


def results():
    cells = {(1, 1): ("放电时间估算", 1), (2, 1): ("模具编号", 0), (2, 3): ("模仁编号", 0), (2, 5): ("日期", 0)}
    for i, t in enumerate(["电极名称", "位置数", "粗公时间", "中公时间", "精公时间", "总时间", "装夹时间"], 1):
        cells[(3, i)] = (t, 2)
    return cells


if __name__ == "__main__":
    folder = os.path.join(ROOT, "conf", "edm_time")
    books.write(os.path.join(folder, "edm_time_1.xlsx"), "条件", conditions())
    books.write(os.path.join(folder, "edm_time_result.xlsx"), "放电时间", results())
