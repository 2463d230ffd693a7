#pragma once

namespace vlm::test {

// A camera application: reads the Main's join URI, sends a join request
// with the token it is told ("right" for the URI's own), plays the node in the pairing that
// follows, and prints every datagram it receives as a JSON line.
inline constexpr const char* kCameraApp = R"(
import json, select, socket, sys, urllib.parse
query = urllib.parse.parse_qs(urllib.parse.urlsplit(sys.argv[1]).query, keep_blank_values=True)
field = lambda key, default='': query.get(key, [default])[-1]
main = (field('h'), int(field('p', '47500')))
envelope = lambda kind: {'scope': 'velmorant.localCamera', 'protocol': 1, 'kind': kind}
node = {'id': 'cam-1', 'name': 'Phone Cam', 'controlPort': 47500,
        'cameras': [{'id': 'lens', 'name': 'Lens', 'streamUrl': '', 'resolution': '1080p', 'fps': 30,
                     'kind': 'externalStream', 'deviceId': ''}],
        'activeCameraId': 'lens', 'isPaired': False, 'pairedControllerId': None, 'pairedControllerName': None,
        'previewEnabled': False, 'liveEnabled': False, 'micEnabled': False, 'cameraOff': False}
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(('0.0.0.0', 47500))
print(json.dumps({'read': {'h': main[0], 'p': main[1], 'i': field('i'), 'name': field('name'), 't': field('t')}}), flush=True)
answered = False
while True:
    ready, _, _ = select.select([sys.stdin, s], [], [])
    if sys.stdin in ready:
        told = sys.stdin.readline().strip()
        if not told:
            break
        print(json.dumps({'joining': told}), flush=True)
        request = dict(envelope('joinRequest'), targetControllerId=field('i'),
                       joinToken=field('t') if told == 'right' else told, pairingCode='123456', node=node)
        s.sendto(json.dumps(request).encode(), main)
    if s in ready:
        data, source = s.recvfrom(65536)
        message = json.loads(data)
        print(json.dumps({'from': source[0], 'message': message}), flush=True)
        if message.get('kind') == 'pairRequest' and message.get('pairingCode') == '123456' and not answered:
            answered = True
            paired = dict(node, isPaired=True, pairedControllerId=message['controllerId'],
                          pairedControllerName=message['controllerName'])
            response = dict(envelope('pairResponse'), targetControllerId=message['controllerId'],
                            pairToken='camera-token', accepted=True, message='Paired', node=paired,
                            pairNonce=message.get('pairNonce', ''))
            s.sendto(json.dumps(response).encode(), source)
)";

}  // namespace vlm::test
