#!/usr/bin/env python3
"""Local HTTPS server for the remote configuration tests.

Usage: config_server.py DIR
Makes a throw-away CA (DIR/ca.pem) and a certificate for 127.0.0.1, serves the files of
DIR/www, and prints "ready PORT" once it accepts connections on 127.0.0.1.
Paths under /hang/ are accepted and never answered (the connection is dropped after 60 s).
The server ends when its standard input closes (the test that started it has ended).
"""
import functools
import http.server
import os
import ssl
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                "..", "..", "engine", "platform"))
from https_test_server import Server, make_certificates  # noqa: E402


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        if self.path.startswith("/hang/"):
            time.sleep(60)
            return
        super().do_GET()


def exit_with_parent():
    # The test holds our stdin open: end of file means it is gone, however it ended.
    sys.stdin.read()
    os._exit(0)


def main():
    threading.Thread(target=exit_with_parent, daemon=True).start()
    folder = sys.argv[1]
    www = os.path.join(folder, "www")
    os.makedirs(www, exist_ok=True)
    make_certificates(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    server = Server(("127.0.0.1", 0), functools.partial(Handler, directory=www))
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    print("ready %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
