#!/usr/bin/env python3
"""A small HTTP server for the network video tests.

Usage: video_http_server.py ROOT
Prints "PORT <n>" once listening, then "GET <path>" per request. Files under ROOT are served
with byte ranges; "/silent" accepts the request and never answers; "/redirect?to=<url>" answers
302 to the url; anything else is 404.
"""
import os
import sys
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from loopback_http_server import read_head, say, serve_forever  # noqa: E402

root = sys.argv[1]


def answer(conn, path, head):
    if path == "/silent":
        time.sleep(120)
        return
    if path.startswith("/redirect?to="):
        conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: " + path[len("/redirect?to="):].encode()
                     + b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        return
    file_path = os.path.join(root, path.lstrip("/"))
    if not path.startswith("/") or ".." in path or not os.path.isfile(file_path):
        conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        return
    with open(file_path, "rb") as f:
        body = f.read()
    start = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"range: bytes="):
            start = int(line.split(b"=")[1].split(b"-")[0] or 0)
    if start >= len(body) and body:
        conn.sendall(b"HTTP/1.1 416 Range Not Satisfiable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        return
    part = body[start:]
    status = b"206 Partial Content" if start else b"200 OK"
    extra = b"Content-Range: bytes %d-%d/%d\r\n" % (start, len(body) - 1, len(body)) if start else b""
    conn.sendall(b"HTTP/1.1 " + status + b"\r\nContent-Length: " + str(len(part)).encode() + b"\r\n" + extra
                 + b"Accept-Ranges: bytes\r\nConnection: close\r\n\r\n" + part)


def serve(conn):
    head = read_head(conn)
    if head is None:
        return
    path = head.split(b" ")[1].decode()
    say(f"GET {path}")
    answer(conn, path, head)


serve_forever(serve)
