#!/usr/bin/env python3
# What a journal costs to replay, against its length: the clock's travel and the runs' repeats per byte read.
#
# Usage: python3 scripts/journal-cost.py JOURNAL...
#
# For each journal: its bytes, the clock's travel (the sum of the absolute
# moves of every clock step after the first reading) and the repeats its runs
# hand out (same-tick readings and empty polls), in all and per byte; the
# largest single step and run; and the most of the reader's budget either
# takes at any record (src/record/journal.h: an allowance and so much per
# byte read, counted at the end of each record, as the reader does).
import os
import re
import sys

# Fields of each SDL 1.2 event type, as docs/JOURNAL.md has them.
FIELDS = {1: 2, 2: 6, 3: 6, 4: 6, 5: 5, 6: 5, 7: 3, 8: 4, 9: 3, 10: 3, 11: 3, 12: 0, 13: 0, 16: 2, 17: 0}


# The reader's budget, read from src/record/journal.h so that the two never differ.
def budget():
    header = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "src", "record", "journal.h")).read()
    found = {}
    for name in ("TravelAllowanceMs", "TravelPerByteMs", "RepeatAllowance", "RepeatsPerByte"):
        match = re.search(r"const uint64_t journal" + name + r" = ([0-9u* ]+);", header)
        if match is None:
            raise SystemExit(f"src/record/journal.h has no journal{name}")
        found[name] = eval(match.group(1).replace("u", ""))
    return found["TravelAllowanceMs"], found["TravelPerByteMs"], found["RepeatAllowance"], found["RepeatsPerByte"]


TRAVEL_ALLOWANCE, TRAVEL_PER_BYTE, REPEAT_ALLOWANCE, REPEATS_PER_BYTE = budget()


def cost(path):
    data = open(path, "rb").read()
    if data[:8] != b"WPJOURNL":
        raise SystemExit(f"{path}: not a journal")
    at = 8 + 2
    at += 1 + data[at] + 8 + 1 + 8 + 2
    pos = at

    def varint():
        nonlocal pos
        value, shift = 0, 0
        while True:
            byte = data[pos]
            pos += 1
            value |= (byte & 0x7F) << shift
            shift += 7
            if not byte & 0x80:
                return value

    travel = repeats = 0
    have_tick = False
    peak_travel = peak_repeats = 0.0  # the largest share of the budget taken
    largest_step = largest_run = 0
    while pos < len(data):
        tag = chr(data[pos])
        pos += 1
        if tag == "T":
            step = varint()
            move = step - (1 << 32) if step >= 1 << 31 else step
            if have_tick:
                travel += abs(move)
                largest_step = max(largest_step, abs(move))
            have_tick = True
        elif tag in "RN":
            count = varint()
            repeats += count
            largest_run = max(largest_run, count)
        elif tag == "E":
            kind = varint()
            for _ in range(FIELDS.get(kind, 1 if 24 <= kind < 32 else 0)):
                varint()
        elif tag == "Z":
            break
        else:
            raise SystemExit(f"{path}: unknown record at byte {pos - 1}")
        peak_travel = max(peak_travel, travel / (TRAVEL_ALLOWANCE + TRAVEL_PER_BYTE * pos))
        peak_repeats = max(peak_repeats, repeats / (REPEAT_ALLOWANCE + REPEATS_PER_BYTE * pos))
    size = len(data)
    print(f"{path}: {size} bytes; travel {travel} ms ({travel / size:.1f} a byte, largest step {largest_step}), "
          f"at most {100 * peak_travel:.2f}% of its budget; repeats {repeats} ({repeats / size:.2f} a byte, "
          f"largest run {largest_run}), at most {100 * peak_repeats:.2f}% of their budget")


for journal in sys.argv[1:]:
    cost(journal)
