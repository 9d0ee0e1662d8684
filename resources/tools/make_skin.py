#!/usr/bin/python3
"""Draws every skin image of the program into resources/Resource and a contact sheet beside it.

One dark style: graphite panels, soft light edges, a red turbo accent. PNGs carry straight alpha
and are drawn at four times their size and scaled down for anti-aliased edges. The form images
(the two dialog skins, the close button, the combo-box strips) are 24-bit BMPs whose transparent
parts are a key colour; their outlines are hard on purpose, since a key colour cannot be blended.
Sizes and places follow the dialog coordinates the forms use.

Needs Debian's python3-pil and fonts-liberation; run with /usr/bin/python3.
"""
import sys
from pathlib import Path

from PIL import Image, ImageChops, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor of the PNGs
MAGENTA = (255, 0, 255)
CLOSE_KEY = (0x6B, 0x69, 0x69)

# Palette
INK = (16, 17, 21)
GRAPHITE = (30, 32, 38)
PANEL = (38, 41, 49)
PANEL_HI = (50, 54, 64)
EDGE = (66, 71, 83)
EDGE_HI = (96, 102, 116)
TEXT = (218, 218, 218)
MUTED = (120, 124, 134)
RED = (226, 34, 38)
RED_HI = (255, 92, 76)
RED_DEEP = (120, 10, 14)
LIST_BG = (44, 44, 54)  # the drop-down list's own colour (0x362C2C as the forms write it)

FONT_DIR = Path("/usr/share/fonts/truetype/liberation")


def font(size, bold=False):
    name = "LiberationSans-Bold.ttf" if bold else "LiberationSans-Regular.ttf"
    try:
        return ImageFont.truetype(str(FONT_DIR / name), size)
    except OSError:
        return ImageFont.load_default()


# ---------------------------------------------------------------- drawing helpers

def gradient(size, top, bottom):
    """A vertical gradient image (RGBA) from colour `top` to colour `bottom`."""
    w, h = size
    img = Image.new("RGBA", (w, h))
    d = ImageDraw.Draw(img)
    for y in range(h):
        t = y / max(h - 1, 1)
        c = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
        d.line([(0, y), (w, y)], fill=c + (255,))
    return img


def rounded_mask(size, box, radius, scale=1):
    mask = Image.new("L", size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([v * scale for v in box], radius * scale, fill=255)
    return mask


def paint(img, mask, fill):
    """Paints `fill` (a colour or an image of img's size) through `mask` onto img."""
    layer = fill if isinstance(fill, Image.Image) else Image.new("RGBA", img.size, fill + (255,))
    img.paste(layer, (0, 0), mask)


def soft(img_big, size):
    return img_big.resize(size, Image.LANCZOS)


def canvas(size):
    return Image.new("RGBA", (size[0] * SS, size[1] * SS), (0, 0, 0, 0))


def ring(d, box, width, fill):
    d.ellipse(box, outline=fill, width=width)


def chevron(d, cx, cy, w, h, width, fill):
    d.line([(cx - w / 2, cy - h / 2), (cx, cy + h / 2), (cx + w / 2, cy - h / 2)], fill=fill, width=width, joint="curve")


def bolt(d, cx, cy, size, fill):
    pts = [(18.5, 5.5), (9.5, 17.5), (15.5, 17.5), (13.0, 26.5), (22.5, 13.5), (16.5, 13.5), (19.5, 5.5)]
    s = size / 32.0
    d.polygon([(cx + (x - 16) * s, cy + (y - 16) * s) for x, y in pts], fill=fill)


def glow(img, colour, radius, strength=1.0):
    """A soft halo of `colour` behind the opaque parts of img."""
    alpha = img.getchannel("A").filter(ImageFilter.GaussianBlur(radius))
    if strength != 1.0:
        alpha = alpha.point(lambda a: min(255, int(a * strength)))
    halo = Image.new("RGBA", img.size, colour + (0,))
    halo.putalpha(alpha)
    return Image.alpha_composite(halo, img)


def text_centered(d, box, text, fnt, fill):
    x0, y0, x1, y1 = box
    l, t, r, b = d.textbbox((0, 0), text, font=fnt)
    d.text((x0 + (x1 - x0 - (r - l)) / 2 - l, y0 + (y1 - y0 - (b - t)) / 2 - t), text, font=fnt, fill=fill)


# ---------------------------------------------------------------- emblem (logos, OSD, status)

def emblem(diameter, lit):
    """The turbo emblem: a ring around a bolt; lit in red for the turbo role, steel otherwise."""
    big = diameter * SS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pad = big * 0.08
    rim_top, rim_bottom = ((255, 110, 90), (150, 14, 16)) if lit else ((150, 156, 168), (58, 62, 72))
    rim = gradient((big, big), rim_top, rim_bottom)
    paint(img, rounded_mask((big, big), (pad, pad, big - pad, big - pad), big), rim)
    inner = big * 0.15
    face = gradient((big, big), (54, 18, 20) if lit else (46, 49, 58), (22, 8, 10) if lit else (20, 21, 26))
    m = Image.new("L", (big, big), 0)
    ImageDraw.Draw(m).ellipse([inner, inner, big - inner, big - inner], fill=255)
    paint(img, m, face)
    # A highlight across the upper half of the face.
    hl = Image.new("L", (big, big), 0)
    ImageDraw.Draw(hl).ellipse([inner * 1.25, inner * 1.1, big - inner * 1.25, big * 0.56], fill=46)
    img = Image.alpha_composite(img, Image.merge("RGBA", (*Image.new("RGB", (big, big), (255, 255, 255)).split(), hl)))
    d = ImageDraw.Draw(img)
    bolt_img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    bolt(ImageDraw.Draw(bolt_img), big / 2, big / 2 + big * 0.01, big * 0.62, (255, 232, 214, 255) if lit else (186, 190, 200, 255))
    if lit:
        bolt_img = glow(bolt_img, RED_HI, big * 0.05, 1.6)
    img = Image.alpha_composite(img, bolt_img)
    img = soft(img, (diameter, diameter))
    return img


def logo(lit):
    """Role logo, 100 x 100: the emblem with a halo (red when lit, a faint steel one otherwise)."""
    size = 100
    img = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    e = emblem(84, lit)
    img.alpha_composite(e, (8, 8))
    return glow(img, RED if lit else (90, 96, 110), 5, 0.9 if lit else 0.5)


# ---------------------------------------------------------------- small controls (PNG)

def radio(checked):
    size = (14, 14)
    img = canvas(size)
    d = ImageDraw.Draw(img)
    b = 14 * SS
    d.ellipse([0.5 * SS, 0.5 * SS, b - 0.5 * SS, b - 0.5 * SS], fill=INK + (255,))
    face = gradient((b, b), (40, 43, 51), (58, 62, 72))
    m = Image.new("L", (b, b), 0)
    ImageDraw.Draw(m).ellipse([1.5 * SS, 1.5 * SS, b - 1.5 * SS, b - 1.5 * SS], fill=255)
    paint(img, m, face)
    d = ImageDraw.Draw(img)
    ring(d, [1.5 * SS, 1.5 * SS, b - 1.5 * SS, b - 1.5 * SS], SS, EDGE_HI + (255,))
    if checked:
        dot = canvas(size)
        dd = ImageDraw.Draw(dot)
        dd.ellipse([4 * SS, 4 * SS, b - 4 * SS, b - 4 * SS], fill=RED_HI + (255,))
        dot = glow(dot, RED, 1.5 * SS, 1.4)
        img = Image.alpha_composite(img, dot)
    return soft(img, size)


def plate(size, rim_radius, inset, radius, face, border):
    """A supersampled control plate: an optional dark rim, a gradient face inset by `inset`
    (in pixels), and a one-pixel border around the face."""
    bw, bh = size[0] * SS, size[1] * SS
    img = canvas(size)
    d = ImageDraw.Draw(img)
    if rim_radius:
        d.rounded_rectangle([0, 0, bw - 1, bh - 1], rim_radius * SS, fill=INK + (255,))
    box = (inset * SS, inset * SS, bw - inset * SS - 1, bh - inset * SS - 1)
    paint(img, rounded_mask((bw, bh), box, radius * SS), gradient((bw, bh), *face))
    ImageDraw.Draw(img).rounded_rectangle(box, radius * SS, outline=border + (255,), width=SS)
    return img


# Faces (top and bottom colour) and borders of the four looks: raised, focused, sunken, disabled.
LOOKS = {
    "n": (((74, 79, 92), (44, 47, 56)), EDGE_HI),
    "o": (((92, 52, 56), (58, 30, 34)), RED_HI),
    "d": (((30, 32, 38), (48, 51, 60)), EDGE),
    "un": (((44, 46, 52), (40, 42, 48)), EDGE),
}


def checkbox(checked, enabled):
    size = (16, 16)
    face = ((40, 43, 51), (58, 62, 72)) if enabled else ((36, 38, 44), (40, 42, 48))
    img = plate(size, 4, 1.5, 3, face, EDGE_HI if enabled else EDGE)
    if checked:
        mark = canvas(size)
        md = ImageDraw.Draw(mark)
        colour = RED_HI if enabled else MUTED
        md.line([(4 * SS, 8.5 * SS), (7 * SS, 11.5 * SS), (12.5 * SS, 4.5 * SS)], fill=colour + (255,),
                width=int(2.2 * SS), joint="curve")
        if enabled:
            mark = glow(mark, RED, 1.2 * SS, 1.2)
        img = Image.alpha_composite(img, mark)
    out = soft(img, size)
    if not enabled:
        out.putalpha(out.getchannel("A").point(lambda a: int(a * 0.8)))
    return out


BUTTON = (78, 21)


def button(state):
    """Push button, 78 x 21: raised, sunken (pressed), focused (also mouse-over), disabled."""
    face, border = LOOKS[state]
    img = plate(BUTTON, 5, 1, 4, face, border)
    if state in ("n", "o"):
        ImageDraw.Draw(img).line([(6 * SS, 2.2 * SS), (BUTTON[0] * SS - 6 * SS, 2.2 * SS)], fill=(255, 255, 255, 46),
                                 width=SS)
    out = soft(img, BUTTON)
    if state == "o":
        out = glow(out, RED, 1.5, 0.5)
    return out


COMBO = (165, 22)
ARROW = (24, 20)


def combo_background(enabled):
    face = ((30, 32, 38), (42, 45, 53)) if enabled else ((34, 36, 41), (36, 38, 43))
    img = plate(COMBO, 5, 1, 4, face, EDGE if enabled else (52, 55, 63))
    if enabled:
        bh = COMBO[1] * SS
        ImageDraw.Draw(img).line([(8 * SS, bh - 2 * SS), (130 * SS, bh - 2 * SS)], fill=RED + (110,), width=SS)
    return soft(img, COMBO)


def arrow(state):
    face, border = LOOKS[state]
    img = plate(ARROW, 0, 0, 4, face, border)
    colour = {"n": TEXT, "o": (255, 236, 230), "d": TEXT, "un": MUTED}[state]
    dy = SS if state == "d" else 0
    chevron(ImageDraw.Draw(img), ARROW[0] * SS / 2, ARROW[1] * SS / 2 + dy, 9 * SS, 5 * SS, int(2 * SS), colour + (255,))
    return soft(img, ARROW)


# ---------------------------------------------------------------- dialog skins (BMP, key colour)

def hard_mask(size, box, radius):
    """A rounded rectangle drawn large and thresholded: clean, un-blended outlines for key colours."""
    big = rounded_mask((size[0] * SS, size[1] * SS), box, radius, SS)
    return big.resize(size, Image.LANCZOS).point(lambda a: 255 if a >= 128 else 0)


def section(img, box):
    """An inset panel in the body."""
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box, 6, fill=255)
    x0, y0, x1, y1 = box
    paint(img, mask, gradient(img.size, (36, 39, 47), (30, 32, 39)))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle(box, 6, outline=(24, 26, 31, 255), width=1)
    d.rounded_rectangle((x0 + 1, y0 + 1, x1 - 1, y1 - 1), 5, outline=(52, 56, 66, 255), width=1)


def dialog_frame(size, title):
    """The common frame: rounded outline, title band 0-39 with the emblem and name, red accent."""
    w, h = size
    img = Image.new("RGBA", size, MAGENTA + (255,))
    shape = hard_mask(size, (0, 0, w - 1, h - 1), 10)
    paint(img, shape, gradient(size, (40, 43, 51), (24, 26, 31)))
    d = ImageDraw.Draw(img)
    # Outline: dark outer ring, a light inner line for a bevel.
    inner = hard_mask(size, (1, 1, w - 2, h - 2), 9)
    ring_mask = ImageChops.subtract(shape, inner)
    paint(img, ring_mask, (12, 13, 16))
    bevel = ImageChops.subtract(inner, hard_mask(size, (2, 2, w - 3, h - 3), 8))
    paint(img, bevel, (70, 75, 88))
    # Title band.
    band = Image.new("L", size, 0)
    ImageDraw.Draw(band).rectangle((2, 2, w - 3, 39), fill=255)
    band = ImageChops.multiply(band, hard_mask(size, (2, 2, w - 3, h - 3), 8))
    paint(img, band, _band(size))
    d = ImageDraw.Draw(img)
    d.line([(2, 39), (w - 3, 39)], fill=(12, 13, 16))
    d.line([(12, 40), (w - 13, 40)], fill=RED)
    d.line([(40, 41), (w - 41, 41)], fill=(120, 20, 24))
    e = emblem(24, True)
    img.alpha_composite(e, (12, 8))
    d.text((44, 12), title, font=font(15, bold=True), fill=(236, 236, 238))
    return img


def _band(size):
    w, h = size
    band = gradient((w, 40), (62, 66, 78), (32, 34, 41))
    full = Image.new("RGBA", size, (0, 0, 0, 255))
    full.paste(band, (0, 0))
    return full


def dialog_skin(size, subtitle, draw_body):
    """A dialog skin: the common frame with a subtitle, the body drawn by `draw_body`, flattened to
    RGB with the key colour in the bottom-left pixel, where the program reads it."""
    img = dialog_frame(size, "Vantor")
    ImageDraw.Draw(img).text((112, 14), subtitle, font=font(11), fill=(150, 154, 164))
    draw_body(img)
    out = img.convert("RGB")
    assert out.getpixel((0, size[1] - 1)) == MAGENTA
    return out


def settings_body(img):
    """Body 40-335 and bottom band 336-372 of the settings dialog."""
    # Sections: role (logo and radios), display options, profile.
    section(img, (16, 47, 312, 153))
    section(img, (16, 159, 312, 219))
    section(img, (16, 223, 312, 295))
    # A soft socket behind the role logo.
    sock = Image.new("RGBA", img.size, (0, 0, 0, 0))
    ImageDraw.Draw(sock).ellipse((34, 56, 126, 148), fill=(12, 12, 15, 150))
    img.alpha_composite(sock.filter(ImageFilter.GaussianBlur(5)))
    d = ImageDraw.Draw(img)
    # Divider between the logo and the role choice.
    d.line([(138, 80), (138, 140)], fill=(24, 26, 31))
    d.line([(139, 80), (139, 140)], fill=(52, 56, 66))
    # Bottom band: a cap with a red hairline and a quiet mark.
    d.line([(12, 336), (316, 336)], fill=(12, 13, 16))
    d.line([(12, 337), (316, 337)], fill=(52, 56, 66))
    d.line([(120, 359), (208, 359)], fill=(120, 20, 24))
    d.line([(140, 360), (188, 360)], fill=RED)
    d.text((18, 348), "VANTOR", font=font(9, bold=True), fill=(92, 96, 108))


def warning_body(img):
    """A warning sign left of the message, which the dialog places at (120, 48)."""
    section(img, (16, 44, 312, 158))
    img.alpha_composite(warning_sign(72), (30, 58))


def settings_skin():
    return dialog_skin((329, 373), "Turbo Button Settings", settings_body)


def warning_skin():
    return dialog_skin((329, 238), "Power Button", warning_body)


def warning_sign(size):
    big = size * SS
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    tri = [(big / 2, big * 0.08), (big * 0.95, big * 0.88), (big * 0.05, big * 0.88)]
    d.polygon(tri, fill=RED + (255,))
    d.line(tri + [tri[0]], fill=RED_HI + (255,), width=int(big * 0.05), joint="curve")
    inner = [(big / 2, big * 0.25), (big * 0.8, big * 0.8), (big * 0.2, big * 0.8)]
    d.polygon(inner, fill=(40, 8, 10, 255))
    d.rounded_rectangle([big * 0.46, big * 0.38, big * 0.54, big * 0.64], big * 0.04, fill=(255, 236, 230, 255))
    d.ellipse([big * 0.455, big * 0.68, big * 0.545, big * 0.77], fill=(255, 236, 230, 255))
    out = soft(img, (size, size))
    return glow(out, RED, 3, 0.7)


def close_button(state):
    """44 x 20 close button; key colour 0x6B6969 around its rounded shape."""
    size = (44, 20)
    img = Image.new("RGBA", size, CLOSE_KEY + (255,))
    shape = hard_mask(size, (0, 0, 43, 19), 5)
    faces = {"n": ((70, 75, 88), (40, 43, 51)), "d": ((28, 30, 36), (44, 47, 56)), "o": ((232, 56, 52), (150, 16, 20))}
    paint(img, shape, gradient(size, *faces[state]))
    edge = ImageChops.subtract(shape, hard_mask(size, (1, 1, 42, 18), 4))
    paint(img, edge, (12, 13, 16))
    d = ImageDraw.Draw(img)
    # The cross, drawn large and scaled down inside the button only.
    cross = Image.new("RGBA", (44 * SS, 20 * SS), (0, 0, 0, 0))
    cd = ImageDraw.Draw(cross)
    cx, cy, r = 22 * SS, 10 * SS + (SS if state == "d" else 0), 4.2 * SS
    colour = (255, 255, 255, 255) if state == "o" else (222, 224, 230, 255)
    cd.line([(cx - r, cy - r), (cx + r, cy + r)], fill=colour, width=int(1.8 * SS))
    cd.line([(cx - r, cy + r), (cx + r, cy - r)], fill=colour, width=int(1.8 * SS))
    cross = cross.resize(size, Image.LANCZOS)
    img.alpha_composite(cross)
    out = img.convert("RGB")
    # Anti-aliased cross pixels never land on the key: it lies inside the shape.
    return out


def combo_strips():
    """The drop-down panel's top, body and bottom strips, 165 x 2 each."""
    top = Image.new("RGB", (165, 2), LIST_BG)
    ImageDraw.Draw(top).line([(0, 0), (164, 0)], fill=EDGE)
    body = Image.new("RGB", (165, 2), LIST_BG)
    bd = ImageDraw.Draw(body)
    bd.line([(0, 0), (0, 1)], fill=EDGE)
    bd.line([(164, 0), (164, 1)], fill=EDGE)
    bottom = Image.new("RGB", (165, 2), LIST_BG)
    btd = ImageDraw.Draw(bottom)
    btd.line([(0, 0), (0, 1)], fill=EDGE)
    btd.line([(164, 0), (164, 1)], fill=EDGE)
    btd.line([(0, 1), (164, 1)], fill=RED)
    return top, body, bottom


# ---------------------------------------------------------------- OSD, status and shadow (PNG)

OSD = (326, 300)


def osd_panel():
    w, h = OSD
    bw, bh = w * SS, h * SS
    img = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    # Soft outer shadow, then a translucent graphite plate with a light rim.
    shadow = Image.new("L", (bw, bh), 0)
    ImageDraw.Draw(shadow).rounded_rectangle([10 * SS, 12 * SS, bw - 10 * SS, bh - 8 * SS], 22 * SS, fill=150)
    shadow = shadow.filter(ImageFilter.GaussianBlur(6 * SS))
    img.putalpha(shadow)
    plate = rounded_mask((bw, bh), (8 * SS, 6 * SS, bw - 8 * SS, bh - 12 * SS), 20 * SS)
    face = gradient((bw, bh), (36, 39, 47), (14, 15, 19))
    face.putalpha(plate.point(lambda a: a * 225 // 255))
    img = Image.alpha_composite(img, face)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([8 * SS, 6 * SS, bw - 8 * SS, bh - 12 * SS], 20 * SS, outline=(90, 96, 110, 200), width=SS)
    d.line([(40 * SS, 8 * SS), (bw - 40 * SS, 8 * SS)], fill=(255, 255, 255, 40), width=SS)
    return soft(img, OSD)


def osd_turbo(on):
    img = osd_panel()
    e = emblem(150, on)
    e = glow(e, RED if on else (80, 86, 100), 10, 1.0 if on else 0.5)
    img.alpha_composite(e, ((OSD[0] - 150) // 2, 36))
    d = ImageDraw.Draw(img)
    text = "TURBO ON" if on else "TURBO OFF"
    text_layer = Image.new("RGBA", OSD, (0, 0, 0, 0))
    text_centered(ImageDraw.Draw(text_layer), (0, 200, OSD[0], 262), text, font(34, bold=True),
                  (255, 240, 236, 255) if on else (196, 200, 208, 255))
    if on:
        text_layer = glow(text_layer, RED, 4, 1.2)
    img.alpha_composite(text_layer)
    d = ImageDraw.Draw(img)
    accent = RED if on else (96, 102, 116)
    d.line([(113, 270), (213, 270)], fill=accent + (255,), width=2)
    return img


def osd_warning():
    """The warning image; the program writes "Warning" into (103, 53)-(223, 91) and the message
    into (63, 200)-(263, 281), white on the dark plate."""
    img = osd_panel()
    d = ImageDraw.Draw(img)
    band = Image.new("RGBA", OSD, (0, 0, 0, 0))
    ImageDraw.Draw(band).rounded_rectangle((96, 52, 230, 92), 8, fill=RED_DEEP + (235,))
    img.alpha_composite(glow(band, RED, 5, 0.8))
    d = ImageDraw.Draw(img)
    d.rounded_rectangle((96, 52, 230, 92), 8, outline=RED_HI + (255,), width=1)
    sign = warning_sign(86)
    img.alpha_composite(sign, ((OSD[0] - 86) // 2, 104))
    d.line([(63, 194), (263, 194)], fill=(90, 96, 110, 200), width=1)
    return img


def status_badge():
    """The status window, 150 x 44: a pill with a lit dot and TURBO."""
    size = (150, 44)
    bw, bh = size[0] * SS, size[1] * SS
    img = Image.new("RGBA", (bw, bh), (0, 0, 0, 0))
    sh = Image.new("L", (bw, bh), 0)
    ImageDraw.Draw(sh).rounded_rectangle([4 * SS, 6 * SS, bw - 4 * SS, bh - 2 * SS], 18 * SS, fill=140)
    img.putalpha(sh.filter(ImageFilter.GaussianBlur(3 * SS)))
    plate = rounded_mask((bw, bh), (3 * SS, 3 * SS, bw - 3 * SS, bh - 5 * SS), 18 * SS)
    face = gradient((bw, bh), (48, 20, 22), (16, 8, 9))
    face.putalpha(plate)
    img = Image.alpha_composite(img, face)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([3 * SS, 3 * SS, bw - 3 * SS, bh - 5 * SS], 18 * SS, outline=RED_HI + (255,), width=int(1.2 * SS))
    out = soft(img, size)
    e = emblem(28, True)
    out.alpha_composite(e, (10, 6))
    layer = Image.new("RGBA", size, (0, 0, 0, 0))
    ImageDraw.Draw(layer).text((46, 9), "TURBO", font=font(19, bold=True), fill=(255, 238, 232, 255))
    out.alpha_composite(glow(layer, RED, 2, 1.0))
    return out


def dialog_shadow(skin):
    """The settings dialog's drop shadow: lies over the dialog at its top-left corner, so it is
    clear wherever the dialog is and falls soft to the right and below."""
    w, h = skin.size
    off = (6, 7)
    size = (w + 12, h + 14)
    shape = Image.new("L", size, 0)
    dialog = Image.new("L", skin.size, 0)
    dialog.putdata([0 if p == MAGENTA else 255 for p in skin.getdata()])
    shape.paste(dialog, off)
    blurred = shape.filter(ImageFilter.GaussianBlur(5)).point(lambda a: a * 150 // 255)
    cover = Image.new("L", size, 0)
    cover.paste(dialog, (0, 0))
    alpha = ImageChops.subtract(blurred, cover.point(lambda a: 255 if a else 0))
    img = Image.new("RGBA", size, (0, 0, 0, 0))
    img.putalpha(alpha)
    return img


# ---------------------------------------------------------------- contact sheet

def checkerboard(size, cell=8):
    img = Image.new("RGB", size, (200, 200, 200))
    d = ImageDraw.Draw(img)
    for y in range(0, size[1], cell):
        for x in range(0, size[0], cell):
            if (x // cell + y // cell) % 2:
                d.rectangle([x, y, x + cell - 1, y + cell - 1], fill=(150, 150, 150))
    return img


def contact_sheet(items, path):
    pad, label_h, width = 12, 14, 1100
    x = y = pad
    row_h = 0
    placed = []
    for name, img in items:
        scale = 3 if img.width <= 48 and img.height <= 48 else 1
        w, h = img.width * scale, img.height * scale + label_h
        if x + w + pad > width:
            x, y = pad, y + row_h + pad
            row_h = 0
        placed.append((name, img, scale, x, y))
        x += max(w, 90) + pad
        row_h = max(row_h, h)
    sheet = checkerboard((width, y + row_h + pad))
    d = ImageDraw.Draw(sheet)
    for name, img, scale, px, py in placed:
        shown = img.resize((img.width * scale, img.height * scale), Image.NEAREST) if scale > 1 else img
        if shown.mode == "RGBA":
            sheet.paste(shown, (px, py + label_h), shown)
        else:
            sheet.paste(shown, (px, py + label_h))
        d.text((px, py), name, font=font(10), fill=(20, 20, 20))
    sheet.save(path)


# ---------------------------------------------------------------- main

def main():
    root = Path(__file__).resolve().parent.parent
    target = Path(sys.argv[1]) if len(sys.argv) > 1 else root / "Resource"
    target.mkdir(parents=True, exist_ok=True)
    skin = settings_skin()
    pngs = {
        "turbo_black.png": logo(False),
        "turbo_red.png": logo(True),
        "radio_n.png": radio(False),
        "radio_o.png": radio(True),
        "chack_n.png": checkbox(False, True),
        "chack_o.png": checkbox(True, True),
        "chack_un1.png": checkbox(False, False),
        "chack_un2.png": checkbox(True, False),
        "button_n.png": button("n"),
        "button_d.png": button("d"),
        "button_o.png": button("o"),
        "button_un.png": button("un"),
        "combo_box_bg.png": combo_background(True),
        "combo_box_bg_un.png": combo_background(False),
        "arrow_n.png": arrow("n"),
        "arrow_d.png": arrow("d"),
        "arrow_o.png": arrow("o"),
        "arrow_un.png": arrow("un"),
        "warning.png": osd_warning(),
        "turbo_on.png": osd_turbo(True),
        "turbo_off.png": osd_turbo(False),
        "turbo_mode.png": status_badge(),
        "bg_shadow01.png": dialog_shadow(skin),
    }
    top, body, bottom = combo_strips()
    bmps = {
        "setting_bg.bmp": skin,
        "warning_bg.bmp": warning_skin(),
        "close_n.bmp": close_button("n"),
        "close_d.bmp": close_button("d"),
        "close_o.bmp": close_button("o"),
        "combo_top.bmp": top,
        "combo_body.bmp": body,
        "combo_bottom.bmp": bottom,
    }
    for name, img in pngs.items():
        img.save(target / name, optimize=True)
    for name, img in bmps.items():
        img.save(target / name)
    contact_sheet(list(bmps.items()) + list(pngs.items()) + [("preview", preview(skin, pngs))],
                  root / "skin-contact-sheet.png")
    print("wrote", len(pngs) + len(bmps), "images to", target)


def preview(skin, pngs):
    """The settings dialog as the forms will assemble it, for judging the whole."""
    img = Image.new("RGBA", (skin.width + 12, skin.height + 14), (0, 0, 0, 0))
    base = skin.convert("RGBA")
    alpha = Image.new("L", skin.size, 255)
    alpha.putdata([0 if p == MAGENTA else 255 for p in skin.getdata()])
    base.putalpha(alpha)
    img.alpha_composite(base)
    img.alpha_composite(pngs["bg_shadow01.png"])
    for name, pos in [("turbo_red.png", (30, 52)), ("radio_n.png", (150, 84)), ("radio_o.png", (150, 113)),
                      ("chack_o.png", (53, 192)), ("chack_n.png", (178, 192)), ("button_o.png", (128, 306)),
                      ("button_n.png", (218, 306)), ("combo_box_bg.png", (75, 260)), ("arrow_n.png", (213, 261))]:
        img.alpha_composite(pngs[name], pos)
    d = ImageDraw.Draw(img)
    f11, f13 = font(11), font(13, bold=True)
    d.text((145, 53), "Power Button Action", font=f13, fill=(219, 219, 219))
    d.text((29, 166), "Display Settings", font=f13, fill=(219, 219, 219))
    d.text((29, 230), "Turbo Profile", font=f13, fill=(219, 219, 219))
    d.text((167, 84), "Normal power button", font=f11, fill=(218, 218, 218))
    d.text((167, 113), "Turbo button", font=f11, fill=(218, 218, 218))
    d.text((74, 193), "Show OSD", font=f11, fill=(218, 218, 218))
    d.text((199, 193), "Show status", font=f11, fill=(218, 218, 218))
    d.text((85, 264), "Level 2", font=f11, fill=(218, 218, 218))
    text_centered(d, (128, 306, 206, 327), "Apply", f11, (200, 196, 213))
    text_centered(d, (218, 306, 296, 327), "Cancel", f11, (200, 196, 213))
    ck = close_button("n").convert("RGBA")
    ck.putdata([(r, g, b, 0 if (r, g, b) == CLOSE_KEY else 255) for r, g, b, _ in ck.getdata()])
    img.alpha_composite(ck, (262, 8))
    return img


if __name__ == "__main__":
    main()
