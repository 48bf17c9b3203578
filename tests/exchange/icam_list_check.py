#!/usr/bin/env python3
"""Reads an icam electrode list as the EDM program reads it: the head
section's COUNT must be the number of electrode sections that follow, each
electrode listed once with its three gap lines and its size line, and each
with a file of its name written below the export folder.

With --step, each listed electrode's STEP file (NAME.stp below the export
folder) must also hold a solid under the electrode's own product name, as
the EDM program takes the electrode from it.

usage: icam_list_check.py [--step] LIST EXPORT_FOLDER
Prints what it read; exits 1 on a finding."""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from strip_list_step_check import step_bodies  # noqa: E402


def sections(text):
    """(name, [lines]) in file order; lines before any section are refused."""
    out = []
    for raw in text.split("\r\n"):
        line = raw.strip()
        if not line:
            continue
        m = re.fullmatch(r"\[(.+)\]", line)
        if m:
            out.append((m.group(1), []))
        elif not out:
            raise ValueError(f"a line before any section: {line!r}")
        else:
            out[-1][1].append(line)
    return out


def step_findings(parts, folder):
    """Each listed electrode's STEP file holding a solid of its name."""
    files = {}
    for root, _, names in os.walk(folder):
        for name in names:
            stem, ext = os.path.splitext(name)
            if ext.lower() == ".stp":
                files[stem] = os.path.join(root, name)
    findings = []
    for name, _ in parts[1:]:
        if name not in files:
            findings.append(f"[{name}] listed without a STEP file")
            continue
        products, solids = step_bodies(files[name])
        print(f"{name}.stp holds {solids} solids: {' '.join(products)}")
        if name not in products or solids < 1:
            findings.append(f"[{name}] listed, but its STEP file lacks it")
    return findings


def main():
    args = sys.argv[1:]
    step = args[:1] == ["--step"]
    if step:
        args = args[1:]
    list_path, folder = args[0], args[1]
    with open(list_path, "rb") as f:
        data = f.read()
    findings = []
    if b"\n" in data.replace(b"\r\n", b""):
        findings.append("a line not ended by CR LF")
    text = data.decode("gbk")
    parts = sections(text)
    if not parts:
        print("no sections")
        return 1
    head, head_lines = parts[0]
    counts = [l.split("=", 1)[1] for l in head_lines if l.startswith("COUNT=")]
    if head != "ELECTRODE" or len(counts) != 1 or not counts[0].isdigit():
        findings.append(f"head [{head}] without one COUNT: {head_lines}")
        count = -1
    else:
        count = int(counts[0])
    names = [name for name, _ in parts[1:]]
    print(f"COUNT={count}, {len(names)} entries: {' '.join(names)}")
    if count != len(names):
        findings.append(f"COUNT={count} over {len(names)} entries")
    if len(set(names)) != len(names):
        findings.append("an electrode listed twice")
    written = set()
    for root, _, files in os.walk(folder):
        for name in files:
            written.add(os.path.splitext(name)[0])
    for name, lines in parts[1:]:
        keys = [l.split("=", 1)[0] for l in lines]
        gaps = [l for l in lines if re.fullmatch(r"[^=]+=[-0-9.]+\*[0-9]+", l)]
        sizes = [l for l in lines if re.fullmatch(r"[^=]+=[0-9.]+\*[0-9.]+\*[0-9.]+", l)]
        if len(lines) != 4 or len(gaps) != 3 or len(sizes) != 1:
            findings.append(f"[{name}] not three gaps and a size: {keys}")
        if name not in written:
            findings.append(f"[{name}] listed without a file of its name")
    if step:
        findings += step_findings(parts, folder)
    for f in findings:
        print("FINDING:", f)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
