#!/usr/bin/env python3
"""A stand-in for the support endpoint, over HTTPS, for the support form's tests.

Usage: support_server.py CERT KEY PORTFILE LOGFILE REPLYFILE
Listens on 127.0.0.1 (a free port, written to PORTFILE once it listens). Each POST is recorded as one JSON
line in LOGFILE: path, transfer encoding, content type and the form fields as Python's own parser reads
them. The reply is read from REPLYFILE at each request: its first line is the HTTP status, the rest the
body as it stands.
"""
import http.server
import json
import os
import ssl
import sys
import urllib.parse

cert, key, portfile, logfile, replyfile = sys.argv[1:6]


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def read_body(self):
        if self.headers.get("Transfer-Encoding", "").lower() == "chunked":
            body = b""
            while True:
                size = int(self.rfile.readline().strip().split(b";")[0], 16)
                if size == 0:
                    while self.rfile.readline() not in (b"\r\n", b"\n", b""):
                        pass
                    return body
                body += self.rfile.read(size)
                self.rfile.readline()
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def do_POST(self):
        body = self.read_body()
        try:
            fields = urllib.parse.parse_qsl(body.decode("ascii"), keep_blank_values=True,
                                            strict_parsing=True, encoding="utf-8", errors="strict")
        except (UnicodeDecodeError, ValueError) as e:
            fields = [["<unparsable>", str(e)]]
        record = {
            "path": self.path,
            "transfer_encoding": self.headers.get("Transfer-Encoding"),
            "content_type": self.headers.get("Content-Type"),
            "fields": fields,
        }
        with open(logfile, "a", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")
        with open(replyfile, "rb") as f:
            status_line, _, reply = f.read().partition(b"\n")
        self.send_response(int(status_line))
        self.send_header("Content-Type", "application/json")
        self.send_header("Content-Length", str(len(reply)))
        self.end_headers()
        self.wfile.write(reply)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(portfile + ".tmp", portfile)
server.serve_forever()
