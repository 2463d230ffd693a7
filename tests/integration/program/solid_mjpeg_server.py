#!/usr/bin/env python3
"""Serves one endless MJPEG stream per picture: GET /<name> streams FRAME_DIR/<name>.jpg ten times
a second. Usage: solid_mjpeg_server.py FRAME_DIR. Prints "PORT <n>" once listening."""
import os
import socket
import sys
import threading
import time

frame_dir = sys.argv[1]
HEAD = (b"HTTP/1.1 200 OK\r\nContent-Type: multipart/x-mixed-replace; boundary=velmorantframe\r\n"
        b"Cache-Control: no-cache\r\n\r\n\r\n")


def serve(conn):
    try:
        request = conn.recv(8192).decode("latin-1")
        name = os.path.basename(request.split(" ")[1]) if " " in request else ""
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
            time.sleep(0.1)
    except OSError:
        pass
    finally:
        conn.close()


listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(16)
print(f"PORT {listener.getsockname()[1]}", flush=True)
while True:
    connection, _ = listener.accept()
    threading.Thread(target=serve, args=(connection,), daemon=True).start()
