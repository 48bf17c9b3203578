#!/usr/bin/env python3
"""Writes the workbook templates of the EDM sheet command into conf/:
edm_list_excel.xlsx (the EDM list: header cells at the places that
config_edm_sheet.def names, column titles above the first body row) and
edm_mr_fz_data.xlsx (the insert centring data). Plain Office Open XML with
inline strings, written byte for byte the same on every run:
    edmsheet/template/make-workbooks.py
"""
import os
import zipfile
from xml.sax.saxutils import escape

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
STAMP = (2024, 1, 1, 0, 0, 0)

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>
</Types>
"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>
"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>
"""
STYLES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="2"><font><sz val="11"/><name val="SimSun"/></font><font><b/><sz val="14"/><name val="SimSun"/></font></fonts>
<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>
<borders count="2"><border><left/><right/><top/><bottom/><diagonal/></border>
<border><left style="thin"/><right style="thin"/><top style="thin"/><bottom style="thin"/><diagonal/></border></borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>
<cellXfs count="3"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>
<xf numFmtId="0" fontId="1" fillId="0" borderId="0" xfId="0" applyFont="1"/>
<xf numFmtId="0" fontId="0" fillId="0" borderId="1" xfId="0" applyBorder="1"/></cellXfs>
</styleSheet>
"""


def column(n):
    name = ""
    while n:
        n, r = divmod(n - 1, 26)
        name = chr(65 + r) + name
    return name


def workbook(sheet_name):
    return ("""<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" """
            """xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="%s" sheetId="1" r:id="rId1"/></sheets>
</workbook>
""" % escape(sheet_name))


def sheet(cells):
    """cells: {(row, col): (text, style)}"""
    rows = {}
    for (r, c), value in cells.items():
        rows.setdefault(r, []).append((c, value))
    out = ['<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n'
           '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>']
    for r in sorted(rows):
        out.append('<row r="%d">' % r)
        for c, (text, style) in sorted(rows[r]):
            out.append('<c r="%s%d" t="inlineStr" s="%d"><is><t>%s</t></is></c>' % (column(c), r, style, escape(text)))
        out.append('</row>')
    out.append('</sheetData></worksheet>\n')
    return "".join(out)


def write(path, sheet_name, cells):
    parts = [("[Content_Types].xml", CONTENT_TYPES), ("_rels/.rels", ROOT_RELS),
             ("xl/workbook.xml", workbook(sheet_name)), ("xl/_rels/workbook.xml.rels", WORKBOOK_RELS),
             ("xl/styles.xml", STYLES), ("xl/worksheets/sheet1.xml", sheet(cells))]
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for name, text in parts:
            info = zipfile.ZipInfo(name, STAMP)
            info.compress_type = zipfile.ZIP_DEFLATED
            info.external_attr = 0o644 << 16
            z.writestr(info, text.encode("utf-8"))


def edm_list():
    cells = {(1, 1): ("EDM 放电清单", 1),
             # labels left of the cells config_edm_sheet.def names
             (2, 1): ("客户", 0), (2, 3): ("模具编号", 0), (2, 5): ("模仁编号", 0), (3, 1): ("日期", 0)}
    titles = ["序号", "电极名称", "粗公数量", "中公数量", "精公数量", "粗公火花位", "中公火花位", "精公火花位",
              "X", "Y", "Z", "材料", "备注"]
    for i, t in enumerate(titles, 1):
        cells[(4, i)] = (t, 2)
    return cells


def centring():
    cells = {(1, 1): ("模仁分中数据", 1), (2, 1): ("模具编号", 0), (2, 3): ("模仁编号", 0)}
    for i, t in enumerate(["序号", "名称", "X", "Y", "Z", "备注"], 1):
        cells[(4, i)] = (t, 2)
    return cells


if __name__ == "__main__":
    conf = os.path.normpath(os.path.join(ROOT, "conf"))
    write(os.path.join(conf, "edm_list_excel.xlsx"), "EDM", edm_list())
    write(os.path.join(conf, "edm_mr_fz_data.xlsx"), "MR_FZ", centring())
    print("wrote", os.path.join(conf, "edm_list_excel.xlsx"), "and", os.path.join(conf, "edm_mr_fz_data.xlsx"))
