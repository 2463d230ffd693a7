"""What the tests' small HTTP servers share: a listener on a free loopback port, a thread per
connection, and log lines that stay whole when several threads write at once."""
import socket
import sys
import threading

_output_lock = threading.Lock()


def say(line):
    # One write per line, under a lock: print() writes the newline apart, so threads could merge lines.
    with _output_lock:
        sys.stdout.write(line + "\n")
        sys.stdout.flush()


def read_head(conn):
    """The request up to its blank line, or None when the peer hung up first."""
    head = b""
    while b"\r\n\r\n" not in head:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        head += chunk
    return head


def _run(serve, conn):
    try:
        serve(conn)
    except OSError:
        pass
    finally:
        conn.close()


def serve_forever(serve):
    """Says "PORT <n>" once listening, then runs serve(conn) in a thread of its own per connection."""
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    say(f"PORT {listener.getsockname()[1]}")
    while True:
        connection, _ = listener.accept()
        threading.Thread(target=_run, args=(serve, connection), daemon=True).start()
