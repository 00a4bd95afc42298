"""A web server for tests: http_server.py DIRECTORY [CERTIFICATE KEY]

It listens on a free port of 127.0.0.1, prints the port, and runs until nobody reads its standard
output any more. The first segment of a path chooses the answer, whatever the method:

  /file/NAME           the file of DIRECTORY, or 404
  /chunked/NAME        the same, in chunks
  /cut/NAME            the whole file, but announced as longer
  /cutchunked/NAME     the whole file in chunks, without the chunk that ends them
  /cutheaders          an answer that ends within its headers
  /status/CODE/NAME    the file, with that status
  /redirect/CODE?URL   a redirect
  /echo                the request line, the headers, an empty line and the body
  /body                the request's body
  /peer                the client's port, which tells connections apart
  /private             401 unless the user is "ann" with the password "s:cret"
  /cookie?TEXT         sets the cookie
  /big/MEGABYTES       an XML document of that size

A request for a whole URL, as a proxy gets it, is answered like /echo.
"""

import base64
import http.server
import os
import select
import ssl
import sys
import threading
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    disable_nagle_algorithm = True

    def serve(self):
        self.body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        path, _, query = self.path.partition("?")
        self.query = urllib.parse.unquote(query)
        route, *arguments = path.split("/")[1:] if path.startswith("/") else ["echo"]
        try:
            getattr(self, "route_" + route)(*arguments)
        except (AttributeError, FileNotFoundError):
            self.answer(b"not found", 404)

    do_GET = do_POST = do_PUT = serve

    def begin(self, status, headers):
        self.send_response(status)
        for name, value in headers.items():
            self.send_header(name, value)
        self.end_headers()

    def answer(self, body, status=200, headers={}):
        self.begin(status, {"Content-Length": len(body), **headers})
        self.wfile.write(body)

    def content(self, name):
        with open(os.path.join(sys.argv[1], name), "rb") as file:
            return file.read()

    def send_chunks(self, body):
        self.begin(200, {"Transfer-Encoding": "chunked"})
        for start in range(0, len(body), 700):
            chunk = body[start:start + 700]
            self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))

    def route_file(self, name):
        self.answer(self.content(name))

    def route_chunked(self, name):
        self.send_chunks(self.content(name))
        self.wfile.write(b"0\r\n\r\n")

    def route_cut(self, name):
        body = self.content(name)
        self.answer(body, headers={"Content-Length": len(body) + 1, "Connection": "close"})

    def route_cutchunked(self, name):
        self.send_chunks(self.content(name))
        self.close_connection = True

    def route_cutheaders(self):
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Ty")
        self.close_connection = True

    def route_status(self, status, name):
        self.answer(self.content(name), int(status))

    def route_redirect(self, status):
        self.answer(b"moved", int(status), {"Location": self.query or self.path})

    def route_echo(self, *_):
        self.answer(f"{self.command} {self.path}\n{self.headers}".encode() + self.body)

    def route_body(self):
        self.answer(self.body)

    def route_peer(self):
        self.answer(b"%d" % self.client_address[1])

    def route_private(self):
        if self.headers["Authorization"] == "Basic " + base64.b64encode(b"ann:s:cret").decode():
            self.answer(b"welcome")
        else:
            self.answer(b"", 401, {"WWW-Authenticate": 'Basic realm="test"'})

    def route_cookie(self):
        self.answer(b"", headers={"Set-Cookie": self.query})

    def route_big(self, megabytes):
        block = (b"<e>" + b"x" * 993 + b"</e>") * 1000
        self.begin(200, {"Content-Length": int(megabytes) * len(block) + len(b"<r></r>")})
        for piece in [b"<r>"] + [block] * int(megabytes) + [b"</r>"]:
            self.wfile.write(piece)

    def log_message(self, *_):
        pass


class Server(http.server.ThreadingHTTPServer):
    request_queue_size = 64

    def handle_error(self, request, address):
        if not isinstance(sys.exc_info()[1], OSError):  # clients do hang up
            super().handle_error(request, address)


server = Server(("127.0.0.1", 0), Handler)
if len(sys.argv) > 2:
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(sys.argv[2], sys.argv[3])
    server.socket = context.wrap_socket(server.socket, server_side=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)

reader_gone = select.poll()
reader_gone.register(sys.stdout, select.POLLERR)
reader_gone.poll()
os._exit(0)
