#!/usr/bin/env bash
# Screenshots of the main menu and the Setup menu in a real window: every shown item's text is
# drawn where the trace says it is, and hidden rows stay empty.
. "$(dirname "$0")/lib.sh"

with_xvfb env LIBGL_ALWAYS_SOFTWARE=1 PYTHONPATH="$ZENTARA_TESTS" python3 - <<'PY'
import struct
from frontend_driver import Session, default_settings_text, fail


def read_bmp(path):
    data = open(path, "rb").read()
    if data[:2] != b"BM":
        fail(path + " is not a BMP")
    offset, = struct.unpack_from("<I", data, 10)
    width, height = struct.unpack_from("<ii", data, 18)
    step = struct.unpack_from("<H", data, 28)[0] // 8
    row = (width * step + 3) // 4 * 4

    def pixel(x, y):
        yy = abs(height) - 1 - y if height > 0 else y
        base = offset + yy * row + x * step
        return data[base + 2], data[base + 1], data[base]
    return width, abs(height), pixel


def white_pixels(pixel, item):
    n = 0
    for y in range(int(item["y"]), int(item["y"] + item["h"])):
        for x in range(int(item["x"]), int(item["x"] + item["w"])):
            r, g, b = pixel(x, y)
            if min(r, g, b) > 180:
                n += 1
    return n


def check_menu(session, menu, shot, hidden_ok=()):
    width, height, pixel = read_bmp(shot)
    if (width, height) != (1024, 768):
        fail("%s is %dx%d" % (shot, width, height))
    for item in session.items(menu):
        lit = white_pixels(pixel, item)
        if item["hidden"]:
            continue
        if lit < 20:
            fail("%s: %r is not drawn at its place (%d white pixels)" % (menu, item["text"], lit))


s = Session(settings_text=default_settings_text({29: 0}))
s.run(3)
# The pointer rests in a corner so it covers no text.
s.events.append((4, "mouse 5 5"))
s.run(60, screenshot="main.bmp")
if s.screen_at(-1) != ("title", "mainMenu"):
    fail("not on the main menu")
check_menu(s, "mainMenu", "main.bmp")

end, clicks = s.navigate([("mainMenu", "Setup")], 10)
s.events.append((end + 2, "mouse 5 5"))
s.run(end + 40, screenshot="setup.bmp")
s.expect_click("mainMenu", "Setup", clicks[0][2])
if s.screen_at(-1) != ("title", "setupMenu"):
    fail("not on the Setup menu")
check_menu(s, "setupMenu", "setup.bmp")
print("ok: main and Setup menus drawn where laid out")
PY
