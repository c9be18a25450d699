#!/usr/bin/env python3
"""make-help.py SOURCE OUT: builds the user's guide as the program opens it.

SOURCE holds Help.html and its pictures in images/. OUT receives Help.html, images/ and
Help.mht: the same page and pictures in one MHTML file (multipart/related, RFC 2557), the parts
named by file: URLs so the page's relative image addresses resolve inside the archive. The
output is the same byte for byte for the same input. A picture the page names but SOURCE lacks
stops the build."""
import base64, html.parser, os, shutil, sys

BOUNDARY = "----=_OrvelinHelp_0"
BASE = "file:///"


class Images(html.parser.HTMLParser):
    def __init__(self):
        super().__init__()
        self.sources = []

    def handle_starttag(self, tag, attrs):
        if tag == "img":
            src = dict(attrs).get("src")
            if src and src not in self.sources:
                self.sources.append(src)


def wrapped_base64(data):
    text = base64.b64encode(data).decode("ascii")
    return "\r\n".join(text[i:i + 76] for i in range(0, len(text), 76))


def part(content_type, location, data):
    return ("--%s\r\nContent-Type: %s\r\nContent-Transfer-Encoding: base64\r\n"
            "Content-Location: %s%s\r\n\r\n%s\r\n" % (BOUNDARY, content_type, BASE, location, wrapped_base64(data)))


def main(source, out):
    with open(os.path.join(source, "Help.html"), "rb") as f:
        page = f.read()
    parser = Images()
    parser.feed(page.decode("utf-8"))
    missing = [s for s in parser.sources if not os.path.isfile(os.path.join(source, s))]
    if missing:
        sys.exit("make-help.py: Help.html names pictures that are missing: " + ", ".join(missing))

    os.makedirs(os.path.join(out, "images"), exist_ok=True)
    shutil.copyfile(os.path.join(source, "Help.html"), os.path.join(out, "Help.html"))
    for src in parser.sources:
        os.makedirs(os.path.dirname(os.path.join(out, src)), exist_ok=True)
        shutil.copyfile(os.path.join(source, src), os.path.join(out, src))

    mht = ["From: <Saved by the Orvelin Communication Tool's build>\r\n"
           "Subject: Orvelin Communication Tool - User's Guide\r\n"
           "MIME-Version: 1.0\r\n"
           'Content-Type: multipart/related; type="text/html"; boundary="%s"\r\n\r\n'
           "This is a multi-part message in MIME format.\r\n\r\n" % BOUNDARY,
           part('text/html; charset="utf-8"', "Help.html", page)]
    for src in parser.sources:
        with open(os.path.join(source, src), "rb") as f:
            mht.append(part("image/png" if src.endswith(".png") else "application/octet-stream", src, f.read()))
    mht.append("--%s--\r\n" % BOUNDARY)
    with open(os.path.join(out, "Help.mht"), "w", encoding="ascii", newline="") as f:
        f.write("".join(mht))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit("usage: make-help.py SOURCE OUT")
    main(sys.argv[1], sys.argv[2])
