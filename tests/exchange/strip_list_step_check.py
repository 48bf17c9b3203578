#!/usr/bin/env python3
"""Reads a strip export's .jmml list against the STEP files it names, as the
EDM software would take them: a strip is listed exactly when its STEP file
holds every body the strip was picked with (each a solid under its own
product name), and a listed file holds those bodies and no others.

usage: strip_list_step_check.py LIST EXPORT_FOLDER STRIP=BODY,BODY ...
The list's D:\\kx_conf\\temp\\ paths are read below EXPORT_FOLDER.
Prints what it read; exits 1 on a finding."""
import os
import re
import sys


def listed_files(text):
    """{strip name: file path} of the list's [START] ... [END] entries."""
    out = {}
    for block in re.findall(r"\[START\](.*?)\[END\]", text, re.S):
        fields = dict(re.findall(r"^([A-Z_]+)=(.*?)\r?$", block, re.M))
        out[fields.get("ELECTRODE_NAME", "?")] = fields.get("MOLD_PATH", "")
    return out


def step_bodies(path):
    """The product names of a STEP file's solids, read from its own text:
    one product per body, and the number of solid breps it holds."""
    with open(path, "rb") as f:
        text = f.read().decode("latin-1")
    names = re.findall(r"=\s*PRODUCT\s*\(\s*'([^']*)'", text)
    solids = len(re.findall(r"=\s*MANIFOLD_SOLID_BREP\s*\(", text))
    return sorted(names), solids


def main():
    list_path, folder = sys.argv[1], sys.argv[2]
    strips = dict(a.split("=", 1) for a in sys.argv[3:])
    with open(list_path, "rb") as f:
        listed = listed_files(f.read().decode("gbk"))
    findings = []
    for strip, bodies in sorted(strips.items()):
        wanted = sorted(bodies.split(","))
        step = os.path.join(folder, strip + ".stp")
        names, solids = step_bodies(step) if os.path.exists(step) else ([], 0)
        whole = names == wanted and solids == len(wanted)
        print(f"{strip}: {'listed' if strip in listed else 'not listed'}, STEP holds {','.join(names) or 'nothing'}"
              f" ({solids} solids)")
        if strip in listed:
            named = listed[strip].replace("\\", "/").split("/")[-1]
            if named != strip + ".stp":
                findings.append(f"{strip}: the entry names {listed[strip]}, not its STEP file")
            if not whole:
                findings.append(f"{strip}: listed, but its STEP file lacks {sorted(set(wanted) - set(names))}")
        elif whole:
            findings.append(f"{strip}: its STEP file is whole, but the list leaves it out")
    for strip in sorted(set(listed) - set(strips)):
        findings.append(f"{strip}: listed, but no such strip was picked")
    print("".join(f"finding: {line}\n" for line in findings), end="")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
