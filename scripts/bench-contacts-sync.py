#!/usr/bin/env python3
"""Figures of the contacts sync with a vCard folder, run on demand (never by the tests).

  scripts/bench-contacts-sync.py [--zvdevice PATH] [--contacts N] [--rounds R]

1. First sync: N contacts (default 5,000), one .vcf file each, caught up by
   `zvdevice contacts-sync --once` on a fresh device; then the same again, unchanged
   (nothing is written), and N contacts in one file.
2. Latency: with `zvdevice contacts-sync` running, a card file is written (closed) R
   times (default 50); each time, how long until its record is in pim.vol, read by
   polling the volume every millisecond (the poll adds up to about 1 ms).
3. To the running program's list: with `zvdevice contacts-sync` and the program
   (offscreen) running on a device with a text from a bare number, the card for that
   number is written again under a new name R2 times (default 5); each time, how long
   until the program's stored list copy holds the new name, less the copy's fixed wait
   of 2 s after the list changed (polled every 5 ms).
The device and folders are made in a temporary directory and removed afterwards.
"""
import argparse
import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def card(i):
    return ("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bench-%d\r\nN:Person%d;Test;;;\r\nFN:Test Person%d\r\n"
            "TEL;TYPE=CELL:+1555%07d\r\nEMAIL:p%d@example.org\r\nEND:VCARD\r\n" % (i, i, i, i, i))


def zv(zvdevice, device, *args, **kw):
    return subprocess.run([zvdevice, "--device", device, *args], check=True, capture_output=True, text=True, **kw)


def count(volume, where=""):
    with sqlite3.connect("file:%s?mode=ro" % volume, uri=True) as db:
        return db.execute("SELECT count(*) FROM contacts " + where).fetchone()[0]


def first_sync(zvdevice, tmp, n, one_file):
    device = os.path.join(tmp, "dev-%s" % ("one" if one_file else "many"))
    book = os.path.join(tmp, "book-%s" % ("one" if one_file else "many"))
    os.makedirs(book)
    if one_file:
        with open(os.path.join(book, "all.vcf"), "w") as f:
            f.write("".join(card(i) for i in range(n)))
    else:
        for i in range(n):
            with open(os.path.join(book, "c%05d.vcf" % i), "w") as f:
                f.write(card(i))
    zv(zvdevice, device, "init")
    zv(zvdevice, device, "contacts-source", "add", "folder", book)
    start = time.monotonic()
    zv(zvdevice, device, "contacts-sync", "--once")
    first = time.monotonic() - start
    start = time.monotonic()
    zv(zvdevice, device, "contacts-sync", "--once")
    again = time.monotonic() - start
    stored = count(os.path.join(device, "pim.vol"))
    assert stored == n, stored
    return first, again


def latency(zvdevice, tmp, rounds):
    device = os.path.join(tmp, "dev-live")
    book = os.path.join(tmp, "book-live")
    os.makedirs(book)
    zv(zvdevice, device, "init")
    zv(zvdevice, device, "contacts-source", "add", "folder", book)
    volume = os.path.join(device, "pim.vol")
    sync = subprocess.Popen([zvdevice, "--device", device, "contacts-sync"], stdout=subprocess.PIPE, text=True)
    try:
        for line in sync.stdout:
            if "following" in line:
                break
        times = []
        for r in range(rounds):
            name = "Live Person%d" % r
            start = time.monotonic()
            with open(os.path.join(book, "live%d.vcf" % r), "w") as f:
                f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:%s\r\nTEL:+1555%07d\r\nEND:VCARD\r\n" % (name, r))
            while count(volume, "WHERE sort_name = '%s'" % name) == 0:
                if time.monotonic() - start > 10:
                    sys.exit("bench-contacts-sync: round %d never arrived" % r)
                time.sleep(0.001)
            times.append((time.monotonic() - start) * 1000)
        return times
    finally:
        sync.terminate()
        sync.wait()


def snapshot(messages):
    try:
        with sqlite3.connect("file:%s?mode=ro" % messages, uri=True) as db:
            row = db.execute("SELECT body FROM list_snapshot WHERE id = 1").fetchone()
            return bytes(row[0]) if row else b""
    except sqlite3.Error:
        return b""


def program_latency(zvdevice, program, tmp, rounds):
    device = os.path.join(tmp, "dev-program")
    book = os.path.join(tmp, "book-program")
    os.makedirs(book)
    zv(zvdevice, device, "init")
    zv(zvdevice, device, "deliver", "--from", "+15550199", "who is this")
    zv(zvdevice, device, "contacts-source", "add", "folder", book)
    messages = os.path.join(device, "messages.db")
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("ZORVANE_DEVICE", None)
    sync = subprocess.Popen([zvdevice, "--device", device, "contacts-sync"], stdout=subprocess.PIPE, text=True)
    shown = subprocess.Popen([program, "--device", device], env=env, stderr=subprocess.DEVNULL)
    try:
        for line in sync.stdout:
            if "following" in line:
                break
        deadline = time.monotonic() + 30
        while snapshot(messages) == b"":  # the load completed and the copy was written
            if time.monotonic() > deadline:
                sys.exit("bench-contacts-sync: the program never wrote its list copy")
            time.sleep(0.05)
        times = []
        for r in range(rounds):
            first = "Round%d" % r
            start = time.monotonic()
            with open(os.path.join(book, "bare.vcf"), "w") as f:
                f.write("BEGIN:VCARD\r\nVERSION:3.0\r\nUID:bare\r\nN:Caller;%s;;;\r\nFN:%s Caller\r\n"
                        "TEL;TYPE=CELL:+15550199\r\nEND:VCARD\r\n" % (first, first))
            while first.encode("utf-16-be") not in snapshot(messages):
                if time.monotonic() - start > 30:
                    sys.exit("bench-contacts-sync: round %d never reached the program's list" % r)
                time.sleep(0.005)
            times.append((time.monotonic() - start) * 1000 - 2000)
        return times
    finally:
        shown.terminate()
        shown.wait()
        sync.terminate()
        sync.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--zvdevice", default=os.path.join(ROOT, "build", "tools", "zvdevice", "zvdevice"))
    parser.add_argument("--contacts", type=int, default=5000)
    parser.add_argument("--rounds", type=int, default=50)
    parser.add_argument("--program", default=os.path.join(ROOT, "build", "src", "shell", "zorvanetext"))
    parser.add_argument("--program-rounds", type=int, default=5)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        first, again = first_sync(args.zvdevice, tmp, args.contacts, False)
        print("first sync, %d files: %.2f s; again, unchanged: %.2f s" % (args.contacts, first, again))
        first, again = first_sync(args.zvdevice, tmp, args.contacts, True)
        print("first sync, %d cards in one file: %.2f s; again, unchanged: %.2f s" % (args.contacts, first, again))
        times = latency(args.zvdevice, tmp, args.rounds)
        print("change to record, %d rounds: median %.1f ms, max %.1f ms (of which 50 ms is the wait for the"
              " end of a burst)" % (len(times), statistics.median(times), max(times)))
        times = program_latency(args.zvdevice, args.program, tmp, args.program_rounds)
        print("card file to the running program's list, %d rounds: median %.0f ms, max %.0f ms"
              % (len(times), statistics.median(times), max(times)))


if __name__ == "__main__":
    main()
