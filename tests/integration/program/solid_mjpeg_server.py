#!/usr/bin/env python3
"""Serves one endless MJPEG stream per picture: GET /<name> (or /<name>.mjpg) streams FRAME_DIR/<name>.jpg FPS times
a second (ten unless given). Usage: solid_mjpeg_server.py FRAME_DIR [FPS]. Prints "PORT <n>" once
listening."""
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../support"))
from loopback_http_server import read_head, serve_forever  # noqa: E402

frame_dir = sys.argv[1]
period = 1.0 / float(sys.argv[2]) if len(sys.argv) > 2 else 0.1
HEAD = (b"HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"
        b"Cache-Control: no-cache\r\n\r\n\r\n")


def serve(conn):
    head = read_head(conn)
    name = os.path.basename(head.split(b" ")[1].decode("latin-1")) if head else ""
    # An address ending in .mjpg is how the studio knows a motion-JPEG camera; the picture is the same.
    if name.endswith(".mjpg"):
        name = name[:-len(".mjpg")]
    path = os.path.join(frame_dir, name + ".jpg")
    if not name or not os.path.isfile(path):
        conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n")
        return
    with open(path, "rb") as f:
        jpeg = f.read()
    conn.sendall(HEAD)
    part = (b"--velmorantframe\r\nContent-Type: image/jpeg\r\nContent-Length: " + str(len(jpeg)).encode()
            + b"\r\n\r\n" + jpeg + b"\r\n")
    while True:
        conn.sendall(part)
        time.sleep(period)


serve_forever(serve)
