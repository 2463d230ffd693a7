#!/usr/bin/env python3
"""A neighbour floods a Main with the largest hellos its LAN service reads, while the Main is live.

velmorant-appctl takes the Main role and goes live with program video to a loopback nginx-rtmp;
then a sender on loopback sends RATE hellos a second under IDS node ids for SECONDS, each as
large as a datagram the service reads. Printed: the Main's resident memory before, at the end of
the flood and SETTLE seconds later; the slowest answer to a camera state request (asked twice a
second throughout); the share of program hand-overs within their period for 12 s before the
flood and during it; the size of the saved preferences.

Run it where nothing leaves the machine (appctl in the Main role broadcasts on its network):
    scripts/isolated python3 bench/lan_hello_flood.py [--seconds 30] [--rate 100] [--ids 64]
"""
import argparse
import json
import os
import queue
import shutil
import socket
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
RTMP_PORT = 19353
LAN_PORT = 47500
MAX_DATAGRAM = 65507


def largest_hello(node_id, variant):
    def encoded(node):
        message = {"scope": "velmorant.localCamera", "protocol": 1, "kind": "hello", "node": node}
        return json.dumps(message, separators=(",", ":")).encode()

    node = {"id": node_id, "name": "N" * 60 + str(variant), "controlPort": LAN_PORT, "cameras": []}
    size = len(encoded(node))
    index = 0
    while True:
        camera = {"id": "cam-%d-%d" % (index, variant), "name": "c" * 48, "streamUrl": "rtsp://10.77.0.9/" + "s" * 40,
                  "resolution": "1080p", "fps": 30, "kind": "externalStream", "deviceId": ""}
        size += len(json.dumps(camera, separators=(",", ":"))) + 1
        if size > MAX_DATAGRAM:
            return encoded(node)
        node["cameras"].append(camera)
        index += 1


def resident_mib(pid):
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


class Appctl:
    def __init__(self, work):
        environment = dict(os.environ, VELMORANT_CONFIG_DIR=os.path.join(work, "config"), HOME=work,
                           QT_QPA_PLATFORM="offscreen")
        self.process = subprocess.Popen([os.path.join(ROOT, "build/bin/velmorant-appctl"), "--audio", "null"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        env=environment, text=True, bufsize=1)
        self.states = queue.Queue()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            if not line.startswith("{"):
                continue
            message = json.loads(line)
            if message.get("state") is not None and "vm" in message:
                self.states.put((time.monotonic(), message))

    def send(self, message):
        self.process.stdin.write(json.dumps(message) + "\n")
        self.process.stdin.flush()

    def state(self, name, timeout=5.0):
        """The view model's state and how long it took to come."""
        asked = time.monotonic()
        self.send({"state": name})
        while True:
            remaining = timeout - (time.monotonic() - asked)
            if remaining <= 0:
                return None, timeout
            try:
                at, message = self.states.get(timeout=remaining)
            except queue.Empty:
                return None, timeout
            if message["vm"] == name:
                return message["state"], at - asked

    def until(self, name, predicate, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            state, _ = self.state(name)
            if state is not None and predicate(state):
                return state
            time.sleep(0.5)
        return None


def within_share(program):
    hand = program["handOvers"]
    intervals = max(hand["count"] - 1, 0)
    return 100.0 * hand["withinPeriod"] / intervals if intervals else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--seconds", type=int, default=30)
    parser.add_argument("--rate", type=int, default=100)
    parser.add_argument("--ids", type=int, default=64)
    parser.add_argument("--settle", type=int, default=15)
    options = parser.parse_args()
    if subprocess.run(["ip", "route", "show", "default"], capture_output=True, text=True).stdout.strip():
        sys.exit("refusing to run where a default route exists: run it through scripts/isolated")

    work = tempfile.mkdtemp()
    nginx = None
    appctl = None
    try:
        os.makedirs(os.path.join(work, "rec"))
        with open(os.path.join(work, "nginx.conf"), "w") as conf:
            conf.write("load_module /usr/lib/nginx/modules/ngx_rtmp_module.so;\ndaemon off;\nuser root;\n"
                       "error_log %s/error.log;\npid %s/nginx.pid;\nevents {}\n"
                       "rtmp { server { listen 127.0.0.1:%d; application live { live on; record off; } } }\n"
                       % (work, work, RTMP_PORT))
        nginx = subprocess.Popen(["/usr/sbin/nginx", "-c", os.path.join(work, "nginx.conf"), "-p", work + "/"])
        time.sleep(0.5)
        appctl = Appctl(work)
        appctl.send({"vm": "camera", "op": "setRole", "args": {"role": "main"}})
        broadcast = appctl.until("broadcast", lambda state: bool(state.get("channels")))
        if broadcast is None:
            sys.exit("appctl never listed its channels")
        channel = broadcast["channels"][0]["id"]
        for message in [
                {"vm": "broadcast", "op": "setActiveChannel", "args": {"channelId": channel}},
                {"vm": "broadcast", "op": "setServerUrl", "args": {"serverUrl": "rtmp://127.0.0.1:%d/live" % RTMP_PORT}},
                {"vm": "broadcast", "op": "setStreamKey", "args": {"streamKey": "flood"}},
                {"vm": "program", "op": "startProgramVideo",
                 "args": {"width": 1280, "height": 720, "fps": 24, "bitrateKbps": 2500}},
                {"vm": "broadcast", "op": "startChannel", "args": {"channelId": channel}}]:
            appctl.send(message)
        live = appctl.until("broadcast", lambda state: any(
            runtime.get("state") == "live" for runtime in state.get("runtimes", {}).values()))
        if live is None:
            sys.exit("the channel did not go live")
        camera = appctl.until("camera", lambda state: state.get("isTransportRunning"))
        if camera is None:
            sys.exit("the Main's LAN service did not start")

        appctl.send({"vm": "program", "op": "restartHandOvers", "args": {}})
        time.sleep(12)
        before_program, _ = appctl.state("program")
        resident_before = resident_mib(appctl.process.pid)

        hellos = [largest_hello("flood-%d" % index, variant) for variant in range(2) for index in range(options.ids)]
        stop = threading.Event()
        sent = [0]

        def flood():
            sender = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            started = time.monotonic()
            while not stop.is_set():
                due = started + sent[0] / options.rate
                pause = due - time.monotonic()
                if pause > 0:
                    time.sleep(pause)
                sender.sendto(hellos[sent[0] % len(hellos)], ("127.0.0.1", LAN_PORT))
                sent[0] += 1

        appctl.send({"vm": "program", "op": "restartHandOvers", "args": {}})
        sender = threading.Thread(target=flood)
        sender.start()
        slowest = 0.0
        started = time.monotonic()
        while time.monotonic() - started < options.seconds:
            _, took = appctl.state("camera")
            slowest = max(slowest, took)
            time.sleep(0.5)
        stop.set()
        sender.join()
        during_program, _ = appctl.state("program")
        resident_end = resident_mib(appctl.process.pid)
        time.sleep(options.settle)
        resident_settled = resident_mib(appctl.process.pid)
        camera, _ = appctl.state("camera")
        known = len(camera["remoteNodes"]) if camera else -1
        appctl.send({"vm": "broadcast", "op": "stopAllChannels", "args": {}})
        appctl.send({"vm": "program", "op": "stopProgramVideo", "args": {}})
        time.sleep(1)
        appctl.process.stdin.close()
        appctl.process.wait(timeout=20)
        preferences = os.path.join(work, "config", "preferences.json")
        saved = os.path.getsize(preferences) if os.path.exists(preferences) else 0

        print("flood: %d hellos of %d bytes under %d ids in %d s; nodes known at the end: %d"
              % (sent[0], len(hellos[0]), options.ids, options.seconds, known))
        print("resident memory: %.1f MiB before, %.1f MiB at the end (+%.1f), %.1f MiB %d s later"
              % (resident_before, resident_end, resident_end - resident_before, resident_settled, options.settle))
        print("slowest camera state answer during the flood: %.0f ms" % (slowest * 1000))
        print("hand-overs within their period: %.2f %% before, %.2f %% during the flood"
              % (within_share(before_program), within_share(during_program)))
        print("preferences.json: %d bytes" % saved)
    finally:
        if appctl and appctl.process.poll() is None:
            appctl.process.kill()
        if nginx:
            nginx.terminate()
            nginx.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
