#!/usr/bin/env python3
"""A local HTTPS server for the tests of the HTTP client and the support form.

Usage: https_server.py CERT KEY PORTFILE LOGFILE [REPLYFILE]
Listens on 127.0.0.1 (a free port, written to PORTFILE once it listens). Each POST is recorded as one JSON
line in LOGFILE: path, the headers that matter, the body as received (hex) and the form fields decoded by
Python's own parser. With REPLYFILE the reply is read from it at each request (first line the HTTP
status, the rest the body as it stands); without, replies go by path: /ok -> {"result":"success"},
/empty -> 200 without a body, /fail500 -> 500, /slow -> {"result":"success"} after 3 s (a server the
client gives up on), anything else -> 404.
"""
import http.server
import json
import os
import ssl
import sys
import time
import urllib.parse

cert, key, portfile, logfile = sys.argv[1:5]
replyfile = sys.argv[5] if len(sys.argv) > 5 else None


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

    def reply(self):
        if replyfile:
            with open(replyfile, "rb") as f:
                status_line, _, body = f.read().partition(b"\n")
            return int(status_line), body
        return {"/ok": (200, b'{"result":"success"}'), "/empty": (200, b""),
                "/fail500": (500, b"server trouble")}.get(self.path, (404, b"no such page"))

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
            "content_length": self.headers.get("Content-Length"),
            "content_type": self.headers.get("Content-Type"),
            "expect": self.headers.get("Expect"),
            "body_hex": body.hex(),
            "fields": fields,
        }
        with open(logfile, "a", encoding="utf-8") as f:
            f.write(json.dumps(record, ensure_ascii=False) + "\n")
        if self.path == "/slow":
            time.sleep(3)
            status, reply = 200, b'{"result":"success"}'
        else:
            status, reply = self.reply()
        try:
            self.send_response(status)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)
        except (BrokenPipeError, ConnectionResetError, ssl.SSLError):
            self.close_connection = True  # the client gave up waiting (a cancelled request)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
with open(portfile + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.replace(portfile + ".tmp", portfile)
server.serve_forever()
