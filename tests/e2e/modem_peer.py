#!/usr/bin/env python3
"""A Hayes modem on the far end of a pseudo-terminal, for the scanner's
end-to-end test: writes the port's path to DIR/port, appends every byte the
program sends to DIR/received, and answers OK to each command line, until
LIFE seconds have passed (120 unless given)."""
import os
import select
import sys
import time

out = sys.argv[1]
life = float(sys.argv[2]) if len(sys.argv) > 2 else 120.0
master, slave = os.openpty()  # the slave stays open here, so the master never reads EOF
with open(os.path.join(out, "port.tmp"), "w") as f:
    f.write(os.ttyname(slave))
os.rename(os.path.join(out, "port.tmp"), os.path.join(out, "port"))
deadline = time.monotonic() + life
pending = b""
while (left := deadline - time.monotonic()) > 0:
    ready, _, _ = select.select([master], [], [], left)
    if not ready:
        continue
    data = os.read(master, 4096)
    with open(os.path.join(out, "received"), "ab") as f:
        f.write(data)
    pending += data
    while b"\r" in pending:
        _, pending = pending.split(b"\r", 1)
        os.write(master, b"OK\r\n")
