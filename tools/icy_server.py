"""The tests' ICY stream server, on 127.0.0.1 only: a radio station that plays one short MP3
(or AAC) in a loop, with track titles in its metadata, as internet radio servers do, and one
that sends a WMA file.

    icy_server.py start --port P --mp3 FILE --pidfile F   (returns once it listens)
    icy_server.py stop --pidfile F
    icy_server.py serve --port P --mp3 FILE               (in the foreground)

--titles FILE replaces the built-in titles: one metadata text a line, bytes as they stand.
--aac FILE (ADTS) adds the .aac paths, --wma FILE (ASF) the .wma one.

Paths (query: metaint=N audio bytes between metadata blocks, default 4000, 0 for none;
speed=X times real time, default 1; titles=NAME one of TITLE_SETS instead of the titles;
chunked=1 an "HTTP/1.1" answer in chunks, without metadata);
each .mp3 path has its .aac twin playing the AAC loop:
    /live.mp3          "ICY 200 OK"; a new title every other metadata block, for ever
    /demo              the same (the run command's demo station)
    /http.mp3          the same with "HTTP/1.0 200 OK"
    /drop/N.mp3        the live stream, closed after N audio bytes
    /stall/N.mp3       the live stream's first N audio bytes, then silence on an open line
                       until the client closes it
    /pause/N.mp3       the live stream under its first title only, silent on an open line
                       after N audio bytes for pause=S seconds (default 5), then going on
    /agent.mp3         the live stream titled with the request's User-Agent
    /live.wma          "HTTP/1.0 200 OK", the WMA file once (its titles are its own tags,
                       no metadata), then the line closes
    /drop/N.wma        the WMA file's first N bytes, then the line closes
    /forged/N.wma      the WMA file's header, then N of its packets in a loop, their send
                       times stating a clock clock=X times as fast as the sound (default 1),
                       then the line closes
    /hostile/silent.wma  the WMA file once, then zero bytes at its rate on an open line: a
                       stream whose decoder makes no sound of what keeps coming
    /served/PATH       how many requests /PATH has had, as a decimal number
    /redirect/PATH     302 to /PATH
    /list.pls          playlists naming a dead address, then /live.mp3 (with the query)
    /list.m3u
    /page.html         a web page, not a stream
    /hostile/KIND.mp3  the live stream as a forged or broken server sends it; KIND is
                       bitrate   "icy-br: 4294967295"
                       tag       an ID3v2 header stating 256 MB (and none of the tag) after 4 turns
                       titles    a new title of 4 KB at every metadata block
    anything else      404
A request for an absolute address (what a client sends to a proxy) is served by its path,
titled "via proxy" ("via proxy as USER:PASSWORD" with the client's proxy login). The server ends with the run that started it (see loopback_server).
"""
import base64
import collections
import http.server
import socket
import time
import urllib.parse

import loopback_server

# The cases a player must show right: quotes then a StreamUrl, a ";" and quotes inside the
# title, UTF-8, Windows-1251, and a title with the word "status".
TITLES = [
    "StreamTitle='Artist - \"Song\"';StreamUrl='http://127.0.0.1/song';".encode(),
    b"StreamTitle='Artist - Song; two 'quoted'';",
    "StreamTitle='Группа - Песня';".encode("utf-8"),
    "StreamTitle='Группа - Песня';".encode("cp1251"),
    b"StreamTitle='Server status: online';",
]

# Metadata as some servers send it: a title typed into a web form, which arrives with the
# form's character references; the title after another field; no title at all; a title far
# wider than the window.
TITLE_SETS = {
    "references": [b"StreamTitle='&#1047;&#1074;&#x435;&#X437;&#1076;&#1072; &amp; "
                   b"&quot;&#x41B;&#1091;&#1085;&#1072;&quot; &#8470;1 &amp;#1047; &copy;';"],
    "url-first": [b"StreamUrl='http://127.0.0.1/song';StreamTitle='After the address';"],
    "untitled": [b"StreamUrl='http://127.0.0.1/song';"],
    "long": [b"StreamTitle='" + "ЭФИР".encode() * 40 + b"';"],
}

MPEG1_L3_KBPS = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320]
MPEG2_L3_KBPS = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]


def bitrate_kbps(mp3):
    """The bit rate of the first layer III frame header, or 128 when none is found."""
    for i in range(len(mp3) - 3):
        if mp3[i] == 0xFF and (mp3[i + 1] & 0xE6) == 0xE2:  # sync, layer III
            index = mp3[i + 2] >> 4
            table = MPEG1_L3_KBPS if mp3[i + 1] & 0x08 else MPEG2_L3_KBPS
            if 0 < index < 15:
                return table[index]
    return 128


# An ID3v2 tag's header that states the most a tag can hold, 256 MB.
HUGE_TAG = b"ID3\x04\x00\x00\x7f\x7f\x7f\x7f"


def big_title(number):
    """A title as long as a metadata block can carry, different for each number."""
    return f"StreamTitle='{number}';".encode().ljust(255 * 16 - 1, b" ")


class AudioLoop:
    """A station's bytes over and over; `inserted` goes in once, before turn `turn` (a frame
    boundary of the file)."""

    def __init__(self, audio, inserted=b"", turn=0):
        self.audio = audio
        self.inserted = inserted
        self.turn = turn
        self.turns = 0
        self.offset = 0
        self.extra = b""

    def take(self, size):
        if self.inserted and self.offset == 0 and self.turns == self.turn:
            self.extra, self.inserted = self.inserted, b""
        if self.extra:
            part, self.extra = self.extra[:size], self.extra[size:]
            return part
        part = self.audio[self.offset:self.offset + size]
        self.offset += len(part)
        if self.offset == len(self.audio):
            self.offset = 0
            self.turns += 1
        return part


def metadata_block(text):
    """The length byte (units of 16 bytes) and the zero-padded text; b"\\0" for none."""
    if not text:
        return b"\0"
    units = (len(text) + 15) // 16
    return bytes([units]) + text.ljust(units * 16, b"\0")


ADTS_RATES = [96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025,
              8000, 7350]


def adts_bytes_per_second(aac):
    """The stream's bytes over its duration: every ADTS frame holds 1024 samples."""
    at = frames = 0
    rate = 44100
    while at + 7 <= len(aac) and aac[at] == 0xFF and (aac[at + 1] & 0xF6) == 0xF0:
        rate = ADTS_RATES[(aac[at + 2] >> 2) & 0x0F]
        at += ((aac[at + 3] & 3) << 11) | (aac[at + 4] << 3) | (aac[at + 5] >> 5)
        frames += 1
    return len(aac) * rate // max(frames * 1024, 1)


ASF_FILE_PROPERTIES = bytes.fromhex("a1dcab8c47a9cf118ee400c00c205365")


def asf_bytes_per_second(asf):
    """The file's bytes over the play time its file properties give (less the preroll)."""
    at = asf.find(ASF_FILE_PROPERTIES)
    duration = int.from_bytes(asf[at + 64:at + 72], "little") / 1e7
    preroll = int.from_bytes(asf[at + 80:at + 88], "little") / 1e3
    return int(len(asf) / max(duration - preroll, 0.1))


def packet_time_at(packet):
    """Where an ASF packet's send time stands: after its error correction data, its two flag
    bytes and the length, sequence and padding fields they size."""
    at = 1 + (packet[0] & 0x0F) if packet[0] & 0x80 else 0
    length_types = packet[at]
    at += 2
    for shift in (5, 1, 3):
        at += [0, 1, 2, 4][(length_types >> shift) & 3]
    return at


def forged_wma(asf, count, clock):
    """The file's header as a broadcast's and `count` of its packets in a loop, sent one
    packet's time apart by a clock `clock` times as fast as the sound."""
    start = int.from_bytes(asf[16:24], "little") + 50
    at = asf.find(ASF_FILE_PROPERTIES)
    size = int.from_bytes(asf[at + 92:at + 96], "little")
    packets = [asf[i:i + size] for i in range(start, len(asf) - size + 1, size)]
    sent = [int.from_bytes(p[packet_time_at(p):packet_time_at(p) + 4], "little") for p in packets[:2]]
    step = sent[1] - sent[0]
    forged = bytearray(asf[:start])
    # A live broadcast's header, which states no count, size or time of what follows.
    for field in (40, 56, 64, 72):
        forged[at + field:at + field + 8] = bytes(8)
    forged[at + 88] |= 1
    forged[start - 50 + 16:start - 50 + 24] = bytes(8)
    forged[start - 50 + 40:start - 50 + 48] = bytes(8)
    for i in range(count):
        packet = bytearray(packets[i % len(packets)])
        at = packet_time_at(packet)
        packet[at:at + 4] = (int(i * step * clock) & 0xFFFFFFFF).to_bytes(4, "little")
        forged += packet
    return bytes(forged)


class Station:
    """What every connection of one format plays: the bytes (in a loop, but for WMA) and the
    titles in turn."""

    def __init__(self, audio, titles, kind):
        self.audio = audio
        self.titles = titles
        self.kind = kind
        self.content_type = {"mp3": "audio/mpeg", "aac": "audio/aacp", "wma": "audio/x-ms-wma"}[kind]
        if kind == "mp3":
            self.bytes_per_second = bitrate_kbps(audio) * 1000 // 8
        elif kind == "aac":
            self.bytes_per_second = adts_bytes_per_second(audio)
        else:
            self.bytes_per_second = asf_bytes_per_second(audio)


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"
    stations = {}  # by kind ("mp3", "aac", "wma"), set by serve()
    served = collections.Counter()  # requests by path

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        if url.path.startswith("/served/"):
            count = self.served[url.path[len("/served"):]]
            self.answer(200, str(count).encode(), [("Content-Type", "text/plain")])
            return
        self.served[url.path] += 1
        self.via_proxy = bool(url.scheme)
        self.query = urllib.parse.parse_qs(url.query)
        path = url.path
        kind = "mp3" if path == "/demo" else path.rsplit(".", 1)[-1]
        self.station = self.stations.get(kind)
        name = path if kind == "mp3" or self.station is None else path[:-len(kind)] + "mp3"
        try:
            if self.station and kind == "wma" and path == "/live.wma":
                self.stream(icy=False, titles=[], limit=len(self.station.audio))
            elif self.station and kind == "wma" and path.startswith("/drop/"):
                self.stream(icy=False, titles=[], limit=min(int(path.split("/")[2][:-4]),
                                                            len(self.station.audio)))
            elif self.station and kind == "wma" and path.startswith("/forged/"):
                forged = forged_wma(self.station.audio, int(path.split("/")[2][:-4]),
                                    self.number("clock", 1))
                self.stream(icy=False, titles=[], source=AudioLoop(forged), limit=len(forged))
            elif self.station and kind == "wma" and path == "/hostile/silent.wma":
                self.stream(icy=False, titles=[], source=AudioLoop(bytes(1024), self.station.audio))
            elif self.station and kind == "wma":
                self.answer(404, b"not found\n", [("Content-Type", "text/plain")])
            elif self.station and name in ("/live.mp3", "/demo", "/http.mp3", "/agent.mp3"):
                self.stream(icy=name != "/http.mp3", titles=self.titles_for(name))
            elif self.station and name.startswith("/pause/"):
                self.stream(icy=True, titles=self.titles_for(name)[:1],
                            pause_at=int(name.split("/")[2][:-4]))
            elif self.station and name.startswith(("/drop/", "/stall/")):
                count = int(name.split("/")[2][:-4])
                self.stream(icy=True, titles=self.titles_for(name), limit=count,
                            stall=name.startswith("/stall/"))
            elif self.station and name in ("/hostile/bitrate.mp3", "/hostile/tag.mp3",
                                           "/hostile/titles.mp3"):
                self.hostile(name[len("/hostile/"):-len(".mp3")])
            elif path.startswith("/redirect/"):
                self.answer(302, b"", [("Location", "/" + path[len("/redirect/"):])])
            elif path in ("/list.pls", "/list.m3u"):
                self.playlist(path.endswith(".pls"), url.query)
            elif path == "/page.html":
                self.answer(200, b"<html><body>not a stream</body></html>",
                            [("Content-Type", "text/html")])
            else:
                self.answer(404, b"not found\n", [("Content-Type", "text/plain")])
        except (ConnectionError, OSError):
            pass  # the client went away

    def titles_for(self, path):
        if self.via_proxy:
            login = self.headers.get("Proxy-Authorization", "")
            if login.startswith("Basic "):
                user = base64.b64decode(login[6:]).decode("latin-1")
                return [f"StreamTitle='via proxy as {user}';".encode("latin-1")]
            return [b"StreamTitle='via proxy';"]
        if "titles" in self.query:
            return TITLE_SETS[self.query["titles"][0]]
        if path == "/agent.mp3":
            agent = self.headers.get("User-Agent", "")
            return [b"StreamTitle='" + agent.encode("latin-1", "replace") + b"';"]
        return self.station.titles

    def number(self, name, default):
        return float(self.query.get(name, [default])[0])

    def answer(self, code, body, headers):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def playlist(self, pls, query):
        live = f"http://{self.headers.get('Host', '127.0.0.1')}/live.mp3"
        if query:
            live += "?" + query
        dead = "http://127.0.0.1:1/dead.mp3"
        if pls:
            body = (f"[playlist]\nNumberOfEntries=2\nFile1={dead}\nTitle1=dead\n"
                    f"File2={live}\nTitle2=live\nVersion=2\n")
            kind = "audio/x-scpls"
        else:
            body = f"#EXTM3U\n#EXTINF:-1,dead\n{dead}\n#EXTINF:-1,live\n{live}\n"
            kind = "audio/x-mpegurl"
        self.answer(200, body.encode(), [("Content-Type", kind)])

    def hostile(self, kind):
        audio = self.station.audio
        if kind == "bitrate":
            self.stream(icy=True, titles=self.station.titles, bitrate=4294967295)
        elif kind == "tag":
            self.stream(icy=True, titles=self.station.titles, source=AudioLoop(audio, HUGE_TAG, 4))
        else:
            self.stream(icy=True, titles=[b"-"], title_at=big_title)

    def stream(self, icy, titles, limit=None, stall=False, source=None, bitrate=None,
               title_at=None, pause_at=None):
        """Sends the station's audio (or `source`'s) with `titles` in turn, a new one every
        other metadata block (or `title_at(block)` at every block)."""
        station = self.station
        source = source or AudioLoop(station.audio)
        metaint = int(self.number("metaint", 4000))
        if self.headers.get("Icy-MetaData") != "1":
            metaint = 0
        chunked = self.number("chunked", 0) == 1
        if not titles or chunked:
            metaint = 0
        status = b"ICY 200 OK" if icy else b"HTTP/1.0 200 OK"
        if chunked:
            status = b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked"
        head = [status, f"Content-Type: {station.content_type}".encode()]
        if station.kind != "wma":
            kbps = bitrate if bitrate is not None else station.bytes_per_second * 8 // 1000
            head += [b"icy-name: Efir test radio", f"icy-br: {kbps}".encode()]
        if metaint:
            head.append(f"icy-metaint: {metaint}".encode())
        self.wfile.write(b"\r\n".join(head) + b"\r\n\r\n")

        def write(data):
            if chunked:
                data = b"%x\r\n" % len(data) + data + b"\r\n"
            self.wfile.write(data)

        rate = station.bytes_per_second * self.number("speed", 1)
        started = time.monotonic()
        sent = 0          # audio bytes
        until_meta = metaint
        blocks = 0
        while limit is None or sent < limit:
            chunk = 1024
            if metaint:
                chunk = min(chunk, until_meta)
            if limit is not None:
                chunk = min(chunk, limit - sent)
            data = source.take(chunk)
            write(data)
            sent += len(data)
            if metaint:
                until_meta -= len(data)
                if until_meta == 0:
                    # A new title every other block; an empty block means "unchanged".
                    if title_at:
                        text = title_at(blocks)
                    else:
                        text = titles[(blocks // 2) % len(titles)] if blocks % 2 == 0 else b""
                    write(metadata_block(text))
                    blocks += 1
                    until_meta = metaint
            if pause_at is not None and sent >= pause_at:
                self.wfile.flush()
                pause = self.number("pause", 5)
                time.sleep(pause)
                started += pause
                pause_at = None
            ahead = sent / rate - (time.monotonic() - started)
            if ahead > 0:
                time.sleep(ahead)
        self.wfile.flush()
        if stall:
            # Silent until the client gives up, however long its own time-out takes.
            while self.connection.recv(4096):
                pass
        else:
            self.connection.shutdown(socket.SHUT_RDWR)

    def log_message(self, *args):
        pass


def read_titles(path):
    if not path:
        return TITLES
    with open(path, "rb") as f:
        return [line.rstrip(b"\r\n") for line in f if line.strip()]


def serve(args):
    titles = read_titles(args.titles)
    for kind in ("mp3", "aac", "wma"):
        path = getattr(args, kind)
        if path:
            with open(path, "rb") as f:
                Handler.stations[kind] = Station(f.read(), titles, kind)
    loopback_server.serve(args.port, Handler, args)


def serve_args(args):
    forwarded = ["--mp3", args.mp3]
    for option in ("titles", "aac", "wma"):
        if getattr(args, option):
            forwarded += ["--" + option, getattr(args, option)]
    return forwarded


def add_options(parser):
    parser.add_argument("--mp3", default="tone.mp3")
    parser.add_argument("--titles")
    parser.add_argument("--aac")
    parser.add_argument("--wma")


if __name__ == "__main__":
    loopback_server.main(__file__, 18766, "stream.pid", add_options, serve, serve_args)
