#!/usr/bin/env python3
"""Writes the one-line purpose of each command for `kxrun --list`.

    command_purposes.py OUT MANIFEST

MANIFEST has a line NAME|SOURCE|PURPOSE a command. The purpose is PURPOSE
when given, else the first sentence of the comment that opens SOURCE (its
leading "NAME:" dropped), on one line; a source without such a comment gives
no line, and --list then shows the bare name.
"""
import re
import sys


def leading_comment(text):
    text = text.lstrip()
    if text.startswith("/*"):
        end = text.find("*/")
        body = text[2:end if end >= 0 else len(text)]
        return "\n".join(re.sub(r"^\s*\*?\s?", "", line) for line in body.splitlines())
    lines = []
    for line in text.splitlines():
        if not line.lstrip().startswith("//"):
            break
        lines.append(line.lstrip()[2:].strip())
    return "\n".join(lines)


def first_sentence(flat):
    depth = 0
    for i, c in enumerate(flat):
        depth += {"(": 1, ")": -1}.get(c, 0)
        if depth == 0 and c in ".;" and (i + 1 == len(flat) or flat[i + 1] == " "):
            return flat[:i]
    return flat


def shortened(sentence, limit=110):
    """A long sentence up to its first colon, else up to a word, outside brackets."""
    if len(sentence) <= limit:
        return sentence
    depth, colon, space = 0, -1, -1
    for i, c in enumerate(sentence[:limit]):
        depth += {"(": 1, ")": -1}.get(c, 0)
        if depth == 0 and c == ":" and colon < 0:
            colon = i
        if depth == 0 and c == " ":
            space = i
    if colon > 70:
        return sentence[:colon]
    return sentence[:space].rstrip(",") + "..."


def purpose(text, name):
    comment = leading_comment(text)
    paragraph = comment.strip().split("\n\n")[0]
    flat = " ".join(paragraph.split())
    flat = re.sub(r"^" + re.escape(name) + r"\s*[:-]\s*", "", flat)
    sentence = first_sentence(flat)
    rest = flat[len(sentence):].lstrip(".; ")
    if len(sentence) < 40 and rest and ":" not in sentence:
        # A title only ("The automatic electrode"): the next sentence says what it does.
        second = first_sentence(rest)
        sentence += ": " + second[:1].lower() + second[1:]
    sentence = shortened(sentence)
    return sentence[:1].upper() + sentence[1:]


def main():
    out, manifest = sys.argv[1], sys.argv[2]
    rows = []
    with open(manifest, encoding="utf-8") as f:
        entries = [line.rstrip("\n").split("|", 2) for line in f if line.strip()]
    for name, source, given in entries:
        if given:
            line = given
        else:
            with open(source, encoding="utf-8", errors="replace") as f:
                line = purpose(f.read(4000), name)
        if line:
            rows.append(f"{name}\t{line}\n")
    new = "".join(sorted(rows))
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == new:
                return
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(new)


if __name__ == "__main__":
    main()
