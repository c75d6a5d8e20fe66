#!/usr/bin/env python3
"""journal_clock.py JOURNAL: the clock readings a journal holds, decoded as docs/JOURNAL.md lays
it out. Prints three numbers: the largest step between two readings in a row from the first key
press on (the play; loading and the title come before it), the span from the first reading to
the last, and how many readings there were. The play ends where x is let go (the post left):
the verdict's half-second wait that follows is no frame of play. Status 1 with a reason for a journal it cannot read."""
import sys

# How many varint fields each SDL 1.2 event type carries.
FIELDS = {1: 2, 2: 6, 3: 6, 4: 6, 5: 5, 6: 5, 7: 3, 8: 4, 9: 3, 10: 3, 11: 3, 12: 0, 13: 0, 16: 2, 17: 0}
FIELDS.update({t: 1 for t in range(24, 32)})


def fail(why):
    print(f"journal_clock: {sys.argv[1]}: {why}", file=sys.stderr)
    sys.exit(1)


data = open(sys.argv[1], "rb").read()
at = 0


def take(n):
    global at
    if at + n > len(data):
        fail(f"cut short at byte {at}")
    part = data[at:at + n]
    at += n
    return part


def varint():
    value, shift = 0, 0
    while True:
        byte = take(1)[0]
        value |= (byte & 0x7F) << shift
        if not byte & 0x80:
            return value
        shift += 7
        if shift > 28:
            fail(f"a varint too long at byte {at}")


if take(8) != b"WPJOURNL":
    fail("not a journal")
take(2)
take(take(1)[0])
take(8 + 1 + 8 + 2)
clock, readings, play_start, last_play = 0, [], None, None
while True:
    tag = take(1)
    if tag == b"T":
        clock = (clock + varint()) % 2**32
        readings.append(clock)
    elif tag == b"R":
        readings.extend([clock] * varint())
    elif tag == b"N":
        varint()
    elif tag == b"E":
        kind = varint()
        if kind not in FIELDS:
            fail(f"an event of type {kind}")
        fields = [varint() for _ in range(FIELDS[kind])]
        # b, the key the tests start play with at the title: play begins
        # after its last release (the title's own waits come before it).
        if kind == 3 and fields[3] == ord("b") and last_play is None:
            play_start = len(readings)
        # x let go: the post left, and the verdict's wait is no frame of play.
        if kind == 3 and fields[3] == ord("x") and play_start is not None and last_play is None:
            last_play = len(readings)
    elif tag == b"Z":
        break
    else:
        fail(f"tag {tag!r} at byte {at - 1}")
if not readings or play_start is None or last_play is None:
    fail("no readings, or no play between a release of b and one of x")
play = readings[play_start:last_play]
largest = max(((b - a) % 2**32 for a, b in zip(play, play[1:])), default=0)
print(largest, (readings[-1] - readings[0]) % 2**32, len(readings))
