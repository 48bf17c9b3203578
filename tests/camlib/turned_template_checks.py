#!/usr/bin/env python3
"""The checks of a template programme on a part turned with its electrodes,
in one run (a case holds one check line): the name notes on their EDM
faces (tests/autoelec/name_notes_check.py) and the start points against
the upright part's, turned (turned_start_points_check.py).

    turned_template_checks.py TURNED.faces.dump UPRIGHT.dump DEGREES PX,PY,PZ AX,AY,AZ

Exit status the worse of the two."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "autoelec"))
import name_notes_check  # noqa: E402
import turned_start_points_check  # noqa: E402


def main(argv):
    if len(argv) != 6:
        print(__doc__, file=sys.stderr)
        return 2
    notes = name_notes_check.main(argv[:2])
    points = turned_start_points_check.main(argv)
    return max(notes, points)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
