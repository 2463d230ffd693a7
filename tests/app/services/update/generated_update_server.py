#!/usr/bin/env python3
"""An update server whose bodies are made as they are sent, so that sizes far past what the
studio takes cost neither disk nor memory here.

Prints "PORT <n>" once listening, then for each answered request
"SENT <path> <body bytes sent> complete|cut" when the body was sent whole or the client hung up.
Paths (any query picks the body):
  /manifest.json?notes=N[&length=0]   a linux manifest of version 1.6.0 whose notes are N letters
  /<name>?size=N[&length=0]           N bytes of a repeating pattern (see pattern_bytes)
With length=0 no Content-Length is sent and the body ends when the connection closes.
"""
import json
import os
import sys
from urllib.parse import parse_qs, urlsplit

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from loopback_http_server import read_head, say, serve_forever  # noqa: E402

BLOCK = 1 << 20
PATTERN = bytes(range(256)) * (BLOCK // 256)


def pattern_bytes(size):
    """The first size bytes of 0, 1, ..., 255 repeated."""
    whole, rest = divmod(size, BLOCK)
    for _ in range(whole):
        yield PATTERN
    if rest:
        yield PATTERN[:rest]


def manifest_bytes(notes_size):
    """A manifest whose "notes" hold notes_size letters; its JSON around the notes is sent first."""
    head = json.dumps({"platform": "linux", "latestVersion": "1.6.0",
                       "downloadUrl": "https://updates.invalid/VELMORANT-1.6.0.AppImage"})[:-1]
    opening = (head + ', "notes": "').encode()
    yield opening
    letters = b"n" * BLOCK
    whole, rest = divmod(notes_size, BLOCK)
    for _ in range(whole):
        yield letters
    if rest:
        yield letters[:rest]
    yield b'"}'


def body_size(path, query):
    if path == "/manifest.json":
        return sum(len(piece) for piece in manifest_bytes(0)) + int(query["notes"][0])
    return int(query["size"][0])


def serve(conn):
    head = read_head(conn)
    if head is None:
        return
    target = urlsplit(head.split(b" ")[1].decode())
    query = parse_qs(target.query)
    pieces = manifest_bytes(int(query["notes"][0])) if target.path == "/manifest.json" \
        else pattern_bytes(int(query["size"][0]))
    answer = b"HTTP/1.1 200 OK\r\nConnection: close\r\n"
    if query.get("length", ["1"])[0] != "0":
        answer += b"Content-Length: " + str(body_size(target.path, query)).encode() + b"\r\n"
    conn.sendall(answer + b"\r\n")
    sent = 0
    try:
        for piece in pieces:
            conn.sendall(piece)
            sent += len(piece)
    except OSError:
        say(f"SENT {target.path} {sent} cut")
        return
    say(f"SENT {target.path} {sent} complete")


serve_forever(serve)
