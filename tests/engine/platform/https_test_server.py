#!/usr/bin/env python3
"""Local HTTPS server for the HTTP client tests.

Usage: https_test_server.py DIR
Makes a throw-away CA (DIR/ca.pem) and a certificate for 127.0.0.1 signed by it, listens
on a free port of 127.0.0.1 and prints "ready PORT" once it accepts connections.

Paths:
  /ok               200, "hello berry"
  /missing          404, "no such file"
  /chunked?n=N      200, N bytes sent chunked (no length announced)
  /sized?n=N        200, N bytes with Content-Length
  /hang?id=ID       accepts the request and never answers (gives up after 60 s); with an
                    id, first makes the file DIR/arrived-ID, so a test knows it got there
  /to-http          302 to the same server over plain http
"""
import http.server
import os
import ssl
import subprocess
import sys
import time
import urllib.parse


def make_certificates(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    ec = ["-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"]
    run("req", "-x509", *ec, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Berry Run test CA")
    run("req", *ec, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1")
    with open(os.path.join(folder, "server.ext"), "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n"
                  "extendedKeyUsage=serverAuth\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, code, body):
        self.send_response(code)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        url = urllib.parse.urlparse(self.path)
        query = urllib.parse.parse_qs(url.query)
        size = int(query.get("n", ["0"])[0])
        if url.path == "/ok":
            self.send_body(200, b"hello berry")
        elif url.path == "/missing":
            self.send_body(404, b"no such file")
        elif url.path == "/sized":
            self.send_body(200, b"x" * size)
        elif url.path == "/chunked":
            self.send_response(200)
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            chunk = b"x" * 65536
            sent = 0
            while sent < size:
                part = chunk[:min(len(chunk), size - sent)]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(part), part))
                sent += len(part)
            self.wfile.write(b"0\r\n\r\n")
        elif url.path == "/hang":
            for name in query.get("id", []):
                open(os.path.join(self.server.folder, "arrived-" + os.path.basename(name)),
                     "w").close()
            time.sleep(60)
        elif url.path == "/to-http":
            self.send_response(302)
            self.send_header("Location", "http://127.0.0.1:%d/ok" % self.server.server_port)
            self.send_header("Content-Length", "0")
            self.end_headers()
        else:
            self.send_body(400, b"unknown path")


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        # Refused handshakes are what some tests are after; keep the test output clean.
        pass


def main():
    folder = sys.argv[1]
    make_certificates(folder)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
    server = Server(("127.0.0.1", 0), Handler)
    server.folder = folder
    # The handshake happens in the handler's thread, so a slow client blocks no one else.
    server.socket = context.wrap_socket(server.socket, server_side=True,
                                        do_handshake_on_connect=False)
    print("ready %d" % server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
