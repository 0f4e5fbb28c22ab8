"""Writes drellion-single.html: index.html with the page's script and style, drellion.js, the
wasm and every resource inside, so that the page runs opened from disk (file://), where a
browser fetches nothing beside it."""
import base64
import json
import os
import sys

folder = sys.argv[1]


def read(name, mode="r"):
    with open(os.path.join(folder, name), mode) as f:
        return f.read()


def script_safe(text):
    return text.replace("</script", "<\\/script")


page = read("index.html")
rows = json.loads(read("resources/resources.json"))
inline = {
    "wasm": base64.b64encode(read("drellion.wasm", "rb")).decode("ascii"),
    "resources": {row[2]: base64.b64encode(read("resources/" + row[2], "rb")).decode("ascii") for row in rows},
    "list": rows,
}
page = page.replace('<link rel="stylesheet" href="drellion.css">', "<style>\n" + read("drellion.css") + "</style>")
# The wasm is inside: nothing to fetch ahead.
page = page.replace('<link rel="preload" href="drellion.wasm" as="fetch" type="application/wasm" crossorigin>\n', "")
page = page.replace(
    '<script src="drellion-page.js"></script>',
    "<script>window.DRELLION_INLINE = " + json.dumps(inline) + ";</script>\n<script>\n"
    + script_safe(read("drellion-page.js")) + "</script>",
)
page = page.replace('<script src="drellion.js"></script>', "<script>\n" + script_safe(read("drellion.js")) + "</script>")
with open(os.path.join(folder, "drellion-single.html.new"), "w") as f:
    f.write(page)
os.replace(os.path.join(folder, "drellion-single.html.new"), os.path.join(folder, "drellion-single.html"))
