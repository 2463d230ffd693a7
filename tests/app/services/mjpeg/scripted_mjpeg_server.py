#!/usr/bin/env python3
"""A scripted HTTP server for the MJPEG viewer's tests.

Usage: scripted_mjpeg_server.py SCENARIO FRAME_DIR [REDIRECT_URL]
Prints "PORT <n>" once listening, then "GET <path> <seconds since start>" per request.
Frames are FRAME_DIR/0.jpg, 1.jpg, ... Scenarios:
  notfound-then-stream  the first three requests get 404, later ones a stream of the frames
  redirect              every request gets 302 to REDIRECT_URL
  flood                 200, a JPEG start marker, then 50 MB without an end marker ("FLOOD-CUT <bytes>"
                        when the viewer hangs up first, else "FLOOD-SENT")
  stall                 the first request gets frame 0 and then silence; later ones stream frame 1
  stream                every request gets a stream of the frames, ten a second
  fast-stream           every request gets a stream of the frames, forty a second
  chunked-stream        as stream, in chunked transfer coding, the chunks cut across parts and pictures
  needs-credentials     a stream for a request with the credentials viewer:secret, else 401; says
                        "HOST <value>" for each request's Host line
  endless-part-head     a stream head, then one part whose header lines never end, as fast as they go
  slow-part-head        a stream head, then one part with a header line every half second, without end
  endless-response-head a status line, then response header lines that never end, as fast as they go
  slow-response-head    a status line, then a response header line every half second, without end
  watched-stream        as stream, and "CLOSED <seconds since start>" once the viewer hangs up
  forbidden             every request gets 403, as a node's server answers a Main it is not paired with
  forbidden-then-stream the first two requests get 403, later ones a stream (a node that kept its pairing
                        lets its Main in once the Main's ping arrives)
  stream-then-forbidden the first request gets the frames for a second and is closed; later ones get 403
The endless scenarios say "CUT <bytes sent> <seconds since start>" when the viewer hangs up; the
response-head ones and watched-stream also say "CLOSED <seconds since start>" once the viewer's side ends.
"""
import os
import sys
import threading
import time

sys.dont_write_bytecode = True  # no cache files in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "../../../support"))
from loopback_http_server import read_head, say, serve_forever  # noqa: E402

scenario, frame_dir = sys.argv[1], sys.argv[2]
redirect_url = sys.argv[3] if len(sys.argv) > 3 else ""
frames = []
while os.path.exists(os.path.join(frame_dir, f"{len(frames)}.jpg")):
    with open(os.path.join(frame_dir, f"{len(frames)}.jpg"), "rb") as f:
        frames.append(f.read())
start = time.monotonic()
count_lock = threading.Lock()
request_count = 0
STREAM_HEAD = (b"HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"
               b"Cache-Control: no-cache\r\n\r\n\r\n")

FORBIDDEN = b"HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"


def part(jpeg):
    return (b"--velmorantframe\r\nContent-Type: image/jpeg\r\nContent-Length: " + str(len(jpeg)).encode()
            + b"\r\n\r\n" + jpeg + b"\r\n")


def stream(conn, indices, seconds=30, period=0.1):
    conn.sendall(STREAM_HEAD)
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for index in indices:
            conn.sendall(part(frames[index]))
            time.sleep(period)


def chunked_stream(conn, seconds=30, period=0.1):
    # The stream head without the body's leading blank line, which would stand outside the chunks.
    conn.sendall(STREAM_HEAD[:-2].replace(b"\r\n\r\n", b"\r\nTransfer-Encoding: chunked\r\n\r\n"))
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for jpeg in frames:
            body = part(jpeg)
            # Odd sizes, so chunk borders fall inside markers and headers; one size line carries an extension.
            for offset in range(0, len(body), 777):
                piece = body[offset:offset + 777]
                extension = b";piece=1" if offset == 0 else b""
                conn.sendall(f"{len(piece):x}".encode() + extension + b"\r\n" + piece + b"\r\n")
            time.sleep(period)


def endless(conn, opening, period=0.0):
    """Sends the opening, then header lines until the viewer hangs up."""
    sent = 0
    try:
        conn.sendall(opening)
        sent += len(opening)
        number = 0
        while True:
            line = f"X-Filler-{number}: {'f' * 60}\r\n".encode()
            conn.sendall(line)
            sent += len(line)
            number += 1
            if period:
                time.sleep(period)
    except OSError:
        say(f"CUT {sent} {time.monotonic() - start:.3f}")


def watch_for_close(conn):
    """Says CLOSED once the viewer's side of the connection ends."""
    def watch():
        try:
            while conn.recv(4096):
                pass
        except OSError:
            pass
        say(f"CLOSED {time.monotonic() - start:.3f}")
    threading.Thread(target=watch, daemon=True).start()


def serve(conn):
    global request_count
    head = read_head(conn)
    if head is None:
        return
    path = head.split(b" ")[1].decode()
    with count_lock:
        index = request_count
        request_count += 1
    say(f"GET {path} {time.monotonic() - start:.3f}")
    if scenario == "notfound-then-stream":
        if index < 3:
            conn.sendall(b"HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
        else:
            stream(conn, range(len(frames)))
    elif scenario == "redirect":
        conn.sendall(b"HTTP/1.1 302 Found\r\nLocation: " + redirect_url.encode()
                     + b"\r\nContent-Length: 0\r\nConnection: close\r\n\r\n")
    elif scenario == "flood":
        conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n\r\n"
                     b"\r\n--velmorantframe\r\nContent-Type: image/jpeg\r\n\r\n\xff\xd8")
        block = b"\x00" * 65536
        sent = 0
        try:
            for _ in range(50 * 16):
                conn.sendall(block)
                sent += len(block)
        except OSError:
            say(f"FLOOD-CUT {sent}")
            return
        say("FLOOD-SENT")
        time.sleep(30)
    elif scenario == "stream":
        stream(conn, range(len(frames)))
    elif scenario == "fast-stream":
        stream(conn, range(len(frames)), period=0.025)
    elif scenario == "needs-credentials":
        for line in head.split(b"\r\n"):
            if line.lower().startswith(b"host:"):
                say(f"HOST {line[5:].strip().decode()}")
        if b"\r\nAuthorization: Basic dmlld2VyOnNlY3JldA==\r\n" in head:
            stream(conn, range(len(frames)))
        else:
            conn.sendall(b"HTTP/1.1 401 Unauthorized\r\nWWW-Authenticate: Basic realm=\"camera\"\r\n"
                         b"Content-Length: 0\r\nConnection: close\r\n\r\n")
    elif scenario == "chunked-stream":
        chunked_stream(conn)
    elif scenario == "endless-part-head":
        endless(conn, STREAM_HEAD + b"--velmorantframe\r\n")
    elif scenario == "slow-part-head":
        endless(conn, STREAM_HEAD + b"--velmorantframe\r\n", period=0.5)
    elif scenario == "endless-response-head":
        watch_for_close(conn)
        endless(conn, b"HTTP/1.1 200 OK\r\n")
    elif scenario == "slow-response-head":
        watch_for_close(conn)
        endless(conn, b"HTTP/1.1 200 OK\r\n", period=0.5)
    elif scenario == "watched-stream":
        watch_for_close(conn)
        try:
            stream(conn, range(len(frames)))
        except OSError:
            pass
    elif scenario == "forbidden":
        conn.sendall(FORBIDDEN)
    elif scenario == "forbidden-then-stream":
        if index < 2:
            conn.sendall(FORBIDDEN)
        else:
            stream(conn, range(len(frames)))
    elif scenario == "stream-then-forbidden":
        if index == 0:
            stream(conn, range(len(frames)), seconds=1)
        else:
            conn.sendall(FORBIDDEN)
    elif scenario == "stall":
        if index == 0:
            conn.sendall(STREAM_HEAD + part(frames[0]))
            time.sleep(60)
        else:
            stream(conn, [1])


serve_forever(serve)
