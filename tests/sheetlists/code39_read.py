"""Reads a Code 39 bar code back from the bars a PDF draws: the bars and
the gaps between them told narrow or wide by their own widths, looked up in
the standard Code 39 table written out here, then read by the full ASCII
table (the pairs "$X", "%X", "/X" and "+X" each one character), so that
nothing of the command's own coder is used."""

# Bars and spaces of each character, b s b s b s b s b, 1 for a wide one.
TABLE = {
    "0": "000110100", "1": "100100001", "2": "001100001", "3": "101100000", "4": "000110001",
    "5": "100110000", "6": "001110000", "7": "000100101", "8": "100100100", "9": "001100100",
    "A": "100001001", "B": "001001001", "C": "101001000", "D": "000011001", "E": "100011000",
    "F": "001011000", "G": "000001101", "H": "100001100", "I": "001001100", "J": "000011100",
    "K": "100000011", "L": "001000011", "M": "101000010", "N": "000010011", "O": "100010010",
    "P": "001010010", "Q": "000000111", "R": "100000110", "S": "001000110", "T": "000010110",
    "U": "110000001", "V": "011000001", "W": "111000000", "X": "010010001", "Y": "110010000",
    "Z": "011010000", "-": "010000101", ".": "110000100", " ": "011000100", "*": "010010100",
    "$": "010101000", "/": "010100010", "+": "010001010", "%": "000101010",
}
BY_PATTERN = {v: k for k, v in TABLE.items()}

# The full ASCII table: the character each pair stands for.
LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
PAIRS = {}
for k, letter in enumerate(LETTERS):
    PAIRS["$" + letter] = chr(1 + k)               # control characters 1 to 26
    PAIRS["+" + letter] = chr(ord("a") + k)        # lower-case letters
PAIRS.update({"%U": "\0", "%V": "@", "%W": "`", "/Z": ":", "/O": "/"})
PAIRS.update({"%" + LETTERS[k]: chr(27 + k) for k in range(5)})      # ESC FS GS RS US
PAIRS.update({"/" + LETTERS[k]: c for k, c in enumerate("!\"#$%&'()*+,")})
PAIRS.update({"%" + LETTERS[5 + k]: c for k, c in enumerate(";<=>?")})
PAIRS.update({"%" + LETTERS[10 + k]: c for k, c in enumerate("[\\]^_")})
PAIRS.update({"%" + LETTERS[15 + k]: c for k, c in enumerate("{|}~\x7f")})


def elements(page, bar_indices):
    """The code's bars left to right as (left, right) in points."""
    bars = []
    for i in bar_indices:
        (p, q, w) = page.segments[i]
        bars.append((p[0] - w / 2, p[0] + w / 2))
    bars.sort()
    return bars


def symbols(bars):
    """The Code 39 characters of the bars, start and stop included, or None
    for bars that are no code."""
    widths = []
    for k, (left, right) in enumerate(bars):
        widths.append(right - left)
        if k + 1 < len(bars):
            widths.append(bars[k + 1][0] - right)
    if len(bars) % 5 != 0 or not widths:
        return None
    # Narrow and wide apart by the middle of the smallest and largest bar.
    bar_widths = widths[0::2]
    cut = (min(bar_widths) + max(bar_widths)) / 2
    text = ""
    for c in range(len(bars) // 5):
        pattern = "".join("1" if w > cut else "0" for w in widths[c * 10:c * 10 + 9])
        if pattern not in BY_PATTERN:
            return None
        text += BY_PATTERN[pattern]
    if len(text) < 2 or text[0] != "*" or text[-1] != "*" or "*" in text[1:-1]:
        return None
    return text[1:-1]


def full_ascii(coded):
    """The text a reader in full ASCII mode gives, or None for a pair the
    table lacks ("$" and a digit, say)."""
    out, k = "", 0
    while k < len(coded):
        if coded[k] in "$%/+":
            pair = coded[k:k + 2]
            if pair not in PAIRS:
                return None
            out += PAIRS[pair]
            k += 2
        else:
            out += coded[k]
            k += 1
    return out


def decode(bars):
    """The text of the bars (without start and stop), or "?" for bars that
    read as no code."""
    coded = symbols(bars)
    text = full_ascii(coded) if coded is not None else None
    return "?" if text is None else text
