#!/usr/bin/python3
"""Draws the two tray images (normal and turbo) at 16x16 and 32x32 and writes them as .ico files,
and the program file's icon: the normal image at the sizes Explorer shows, 16x16 to 48x48.

Each size is drawn at eight times its size and scaled down, for smooth edges; the icons hold
32-bit BMP entries with an AND mask, which every Windows version from XP on reads (XP cannot
read PNG entries, so there is no 256x256 one).
"""
import struct
import sys
from pathlib import Path

from PIL import Image, ImageDraw

SUPERSAMPLE = 8
STYLES = {
    "Z_Button.ico": {"ring": (150, 156, 166), "face": (38, 41, 48), "glow": (70, 76, 88), "bolt": (235, 238, 242)},
    "Z_Button_red16.ico": {"ring": (255, 88, 70), "face": (120, 12, 10), "glow": (220, 40, 30), "bolt": (255, 236, 200)},
}


def draw_icon(size, style):
    big = size * SUPERSAMPLE
    img = Image.new("RGBA", (big, big), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    pad = big * 0.04
    d.ellipse([pad, pad, big - pad, big - pad], fill=style["ring"] + (255,))
    inner = big * 0.13
    d.ellipse([inner, inner, big - inner, big - inner], fill=style["face"] + (255,))
    glow = big * 0.22
    d.ellipse([glow, glow, big - glow, big - glow * 0.8], fill=style["glow"] + (255,))
    # A lightning bolt: the turbo button's mark.
    s = big / 32.0
    bolt = [(18.5, 5.5), (9.5, 17.5), (15.5, 17.5), (13.0, 26.5), (22.5, 13.5), (16.5, 13.5), (19.5, 5.5)]
    d.polygon([(x * s, y * s) for x, y in bolt], fill=style["bolt"] + (255,))
    return img.resize((size, size), Image.LANCZOS)


def bmp_entry(img):
    size = img.width
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    rows = []
    for y in range(size - 1, -1, -1):  # bottom-up
        for x in range(size):
            r, g, b, a = img.getpixel((x, y))
            rows.append(struct.pack("<BBBB", b, g, r, a))
    mask_stride = ((size + 31) // 32) * 4
    mask = bytearray()
    for y in range(size - 1, -1, -1):
        row = bytearray(mask_stride)
        for x in range(size):
            if img.getpixel((x, y))[3] == 0:
                row[x // 8] |= 0x80 >> (x % 8)
        mask += row
    return header + b"".join(rows) + bytes(mask)


def write_ico(path, images):
    entries = [bmp_entry(img) for img in images]
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for img, data in zip(images, entries):
        out += struct.pack("<BBBBHHII", img.width, img.height, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    path.write_bytes(out + b"".join(entries))


PROGRAM_ICON = ("Vantor.ico", "Z_Button.ico", (16, 24, 32, 48))


def main():
    resources = Path(__file__).resolve().parent.parent
    tray_folder = Path(sys.argv[1]) if len(sys.argv) > 1 else resources / "Resource"
    program_folder = Path(sys.argv[1]) if len(sys.argv) > 1 else resources
    tray_folder.mkdir(parents=True, exist_ok=True)
    for name, style in STYLES.items():
        write_ico(tray_folder / name, [draw_icon(16, style), draw_icon(32, style)])
        print("wrote", tray_folder / name)
    name, style, sizes = PROGRAM_ICON
    write_ico(program_folder / name, [draw_icon(size, STYLES[style]) for size in sizes])
    print("wrote", program_folder / name)


if __name__ == "__main__":
    main()
