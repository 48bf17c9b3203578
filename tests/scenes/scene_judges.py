"""The independent checks a chain's outputs go through, each called through
its own command line so that a sharper judge applies here unchanged:

- the solid judge (solid_judge): every electrode one valid solid, none in
  the steel, no sheet left;
- the sheet check (tests/sheetlists/sheet_faults.py) on every page of the
  part's drawings as `kxrun --sheets` writes them;
- the path check (ncverify) on every NC file the chain posted, against the
  part it was programmed on;
- read-backs: what the sheets, workbooks, lists and exported files say,
  read by readers of their own (pdftotext, openpyxl, the STEP import),
  against the part's own attributes and bodies."""
import glob
import os
import re
import subprocess

PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else "python3"


def _run(args, cwd=None, timeout=900):
    try:
        p = subprocess.run(args, capture_output=True, text=True, cwd=cwd, timeout=timeout)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return None, "", "timed out"


def judge_solids(chain):
    rc, out, err = _run([os.path.join(chain.build, "bin", "solid_judge"), "--part", chain.part,
                         "--conf", chain.conf, "--drives", chain.drives])
    if rc not in (0, 1):
        chain.find("solid", "no check", (err or out).strip())
        return
    for line in out.splitlines():
        kind, body, value, detail = (line.split("\t") + ["", "", ""])[:4]
        chain.find("solid", kind, "%s: %s %s" % (body, value, detail))


def sheets_pdf(chain, name="sheets.pdf"):
    """The part's drawings as they stand now, as one PDF (a page each, in
    the part's order); None when it holds none."""
    pdf = os.path.join(chain.work, name)
    if os.path.exists(pdf):
        os.remove(pdf)
    if not chain.drawings():
        return None
    rc, out, err = _run([chain.kxrun, "--conf", chain.conf, "--drives", chain.drives, "--part", chain.part,
                         "--sheets", pdf])
    if rc != 0 or not os.path.exists(pdf):
        chain.find("sheet", "no pdf", ((err or out).strip().splitlines() or ["kxrun --sheets failed"])[-1])
        return None
    return pdf


def judge_sheets(chain, pdf=None):
    """The sheet check on every page, each drawing judged in the PDF made
    right after the step that drew it (a later step's electrodes would
    stand in its views otherwise, as a drawing shows the model as it is)."""
    for i, (name, status, _) in enumerate(chain.steps):
        sheet = chain.sheet_pdfs.get(i)
        if sheet:
            _judge_pdf(chain, sheet[0], sheet[1], name, {d for d, owner in chain.drawing_owner.items() if owner == i})
            if name == "setup-sheet":
                _judge_heading(chain, sheet[0], sheet[1], {d for d, owner in chain.drawing_owner.items() if owner == i})
    if pdf:                 # a PDF of the part as a whole (the generator's own test)
        _judge_pdf(chain, pdf, chain.drawings(), None, None)


def _judge_pdf(chain, pdf, drawings, step, only):
    dump = pdf[:-4] + ".dump"
    if not os.path.exists(dump):
        with open(dump, "w") as f:
            f.write(chain.dump())
    rc, out, err = _run([os.path.join(chain.src, "tests", "sheetlists", "sheet_faults.py"), "--dump", dump, pdf])
    if rc not in (0, 1):
        chain.find("sheet", "no check", (err or out).strip())
        return
    for line in out.splitlines():
        # PDF PAGE KIND A B COUNT: grouped by the step that drew the page and the kind
        words = line.split()
        if len(words) < 3 or not words[1].isdigit():
            chain.find("sheet", "unread", line.strip())
            continue
        page, kind = int(words[1]), words[2]
        drawing = drawings[page - 1] if page <= len(drawings) else "?"
        if only is not None and drawing not in only:
            continue
        owner = step
        if owner is None:
            i = chain.drawing_owner.get(drawing)
            owner = chain.steps[i][0] if i is not None else "?"
        chain.find("sheet", "%s: %s" % (owner, kind), "page %d (%s): %s" % (page, drawing, " ".join(words[2:])))


def _judge_heading(chain, pdf, drawings, only):
    """The set-up sheet's pages read under their table's heading: a title
    without values below it, a value under no title (a remark may be
    empty)."""
    rc, out, err = _run([os.path.join(chain.src, "tests", "progsheet", "heading_columns.py"), pdf, "备注"])
    if rc not in (0, 1):
        chain.find("sheet", "no check", (err or out).strip())
        return
    # a step told to write the NC files alone draws no page: only the pages
    # the step drew are judged
    for m in (re.match(r"page (\d+): (.*)", line) for line in out.splitlines() if rc == 1):
        page = int(m.group(1)) if m else 0
        drawing = drawings[page - 1] if 0 < page <= len(drawings) else None
        if drawing is None or drawing not in only:
            continue
        kind = "heading-column-empty" if "holds no value" in m.group(2) else "value-off-heading"
        chain.find("sheet", "setup-sheet: %s" % kind, "page %d (%s): %s" % (page, drawing, m.group(2)))


def nc_files(chain):
    files = []
    for ext in ("nc", "tap", "ptp", "mpf", "eia"):
        files += glob.glob(os.path.join(chain.drives, "**", "*." + ext), recursive=True)
        files += glob.glob(os.path.join(chain.drives, "**", "*." + ext.upper()), recursive=True)
    return sorted(set(files))


def judge_nc(chain, files=None):
    """The path check on the given NC files (every one the chain posted by
    default)."""
    files = nc_files(chain) if files is None else files
    if not files:
        return
    rc, out, err = _run([os.path.join(chain.build, "bin", "ncverify"), "--part", chain.part, "--conf", chain.conf,
                         "--drives", chain.drives] + files, timeout=1800)
    if rc not in (0, 1):
        chain.find("nc", "no check", (err or out).strip().splitlines()[-1:] or "ncverify failed")
        return
    for line in out.splitlines():
        words = line.split("\t")
        if len(words) >= 3:
            # grouped by kind and operation, its gap and copy number left out (CAV_BOT_T-0.2_1: CAV_BOT_T)
            op = re.sub(r"(-\d+(\.\d+)?)?(_\d+)?$", "", words[1])
            # material under the part's own overhang is the design's, and the
            # datum chamfer's form (an orientation mark) is nobody's: notes
            record = chain.note if words[2].startswith(("shadowed/", "datum-chamfer/")) else chain.find
            record("nc", "%s %s" % (words[2], op), "%s %s" % (os.path.relpath(words[0], chain.drives), "\t".join(words[1:])))


def pdf_text(pdf, page=None):
    args = ["pdftotext", "-layout"]
    if page:
        args += ["-f", str(page), "-l", str(page)]
    rc, out, _ = _run(args + [pdf, "-"])
    return re.sub(r"[ \t]+", " ", out) if rc == 0 else ""


def workbook_cells(path):
    rc, out, err = _run([PYTHON, os.path.join(os.path.dirname(__file__), "..", "sheetlists", "read_workbook.py"), path])
    if rc != 0:
        return None
    cells = {}
    for line in out.splitlines():
        if "=" in line:
            k, v = line.split("=", 1)
            cells[k] = v.split("|")[0]
    return cells
