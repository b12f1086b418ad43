#!/usr/bin/python3
"""Draws the program's own pictures (banner, logo, stock pictures) into resources/pictures.

Run by hand with Debian's python3-pil when a picture should change; the pictures are committed.
"""
import math
import random
import sys
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

OUT = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "pictures")
random.seed(7)


def font(size):
    for name in ("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",):
        if Path(name).exists():
            return ImageFont.truetype(name, size)
    return ImageFont.load_default()


def gradient(size, top, bottom):
    img = Image.new("RGB", size)
    draw = ImageDraw.Draw(img)
    w, h = size
    for y in range(h):
        t = y / max(1, h - 1)
        draw.line([(0, y), (w, y)], fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)))
    return img


def save_gif(img, name):
    img.convert("P", palette=Image.ADAPTIVE, colors=64).save(OUT / name, optimize=True)


def save_jpg(img, name):
    img.save(OUT / name, quality=70, optimize=True)


def banner():
    img = gradient((468, 60), (30, 70, 120), (90, 150, 200))
    d = ImageDraw.Draw(img)
    d.ellipse([10, 8, 54, 52], fill=(250, 210, 80))
    d.text((70, 14), "My Web Site", font=font(26), fill=(255, 255, 255))
    d.text((300, 38), "made with Zembra", font=font(12), fill=(220, 235, 250))
    save_gif(img, "std_bnnr.gif")


def logo():
    img = Image.new("RGB", (88, 31), (255, 255, 255))
    d = ImageDraw.Draw(img)
    d.rectangle([0, 0, 87, 30], outline=(30, 70, 120))
    d.polygon([(6, 6), (24, 6), (8, 24), (24, 24)], outline=(200, 40, 40))
    d.text((30, 7), "Zembra", font=font(13), fill=(30, 70, 120))
    save_gif(img, "zbr_logo.gif")


def paper():
    img = Image.new("RGB", (96, 96), (250, 246, 232))
    px = img.load()
    for x in range(96):
        for y in range(96):
            n = random.randint(-8, 8)
            r, g, b = px[x, y]
            px[x, y] = (r + n, g + n, b + n)
    save_jpg(img, "bg_paper.jpg")


def green_tile():
    img = Image.new("RGB", (64, 64), (232, 242, 222))
    d = ImageDraw.Draw(img)
    for i in range(0, 64, 16):
        d.line([(i, 0), (i + 16, 16)], fill=(214, 230, 200))
        d.line([(0, i), (16, i + 16)], fill=(214, 230, 200))
    save_gif(img, "bg_green.gif")


def landscape(name, sky, hills, extra):
    img = gradient((320, 220), sky[0], sky[1])
    d = ImageDraw.Draw(img)
    for i, colour in enumerate(hills):
        base = 120 + i * 35
        points = [(0, 220)] + [(x, base - 40 * math.sin(x / (60 + 25 * i) + i)) for x in range(0, 321, 8)] + [(320, 220)]
        d.polygon(points, fill=colour)
    extra(d)
    save_jpg(img, name)


def walkers(d):
    for x, h in ((130, 46), (160, 40), (188, 44)):
        d.ellipse([x - 5, 150 - h - 10, x + 5, 150 - h], fill=(60, 40, 30))
        d.line([(x, 150 - h), (x, 150 - 14)], fill=(180, 40, 40), width=6)
        d.line([(x, 136), (x - 6, 152)], fill=(50, 50, 80), width=3)
        d.line([(x, 136), (x + 6, 152)], fill=(50, 50, 80), width=3)


def summit(d):
    d.polygon([(150, 40), (230, 150), (70, 150)], fill=(120, 120, 130))
    d.polygon([(150, 40), (170, 68), (130, 68)], fill=(250, 250, 250))
    d.rectangle([146, 30, 154, 42], fill=(90, 80, 70))


def river(d):
    d.polygon([(0, 200), (320, 160), (320, 190), (0, 220)], fill=(70, 130, 190))
    for x in (40, 250):
        d.line([(x, 170), (x, 120)], fill=(90, 60, 40), width=5)
        d.ellipse([x - 25, 90, x + 25, 135], fill=(90, 150, 70))


def flower():
    img = Image.new("RGB", (200, 150), (120, 170, 90))
    d = ImageDraw.Draw(img)
    for cx, cy, colour in ((60, 60, (240, 220, 60)), (140, 80, (230, 90, 140)), (100, 115, (250, 250, 250))):
        for k in range(6):
            a = k * math.pi / 3
            d.ellipse([cx + 18 * math.cos(a) - 12, cy + 18 * math.sin(a) - 12,
                       cx + 18 * math.cos(a) + 12, cy + 18 * math.sin(a) + 12], fill=colour)
        d.ellipse([cx - 9, cy - 9, cx + 9, cy + 9], fill=(200, 120, 30))
    save_jpg(img, "flower.jpg")


def boots():
    img = Image.new("RGB", (80, 60), (255, 255, 255))
    d = ImageDraw.Draw(img)
    for x in (8, 42):
        d.rectangle([x + 6, 8, x + 22, 40], fill=(110, 70, 40))
        d.rectangle([x, 36, x + 30, 48], fill=(90, 55, 30))
        d.rectangle([x, 48, x + 30, 52], fill=(40, 40, 40))
    save_gif(img, "boots.gif")


def picnic():
    img = Image.new("RGB", (160, 110), (140, 190, 110))
    d = ImageDraw.Draw(img)
    d.polygon([(20, 70), (140, 70), (120, 100), (40, 100)], fill=(220, 60, 60))
    for i in range(5):
        d.line([(30 + 22 * i, 70), (46 + 18 * i, 100)], fill=(255, 255, 255), width=2)
    d.rectangle([60, 40, 100, 66], fill=(170, 120, 60))
    d.arc([66, 22, 94, 50], 180, 360, fill=(120, 80, 40), width=3)
    save_gif(img, "picnic.gif")


def star():
    img = Image.new("RGB", (16, 16), (255, 255, 255))
    d = ImageDraw.Draw(img)
    points = []
    for k in range(10):
        r = 7 if k % 2 == 0 else 3
        a = -math.pi / 2 + k * math.pi / 5
        points.append((8 + r * math.cos(a), 8 + r * math.sin(a)))
    d.polygon(points, fill=(230, 170, 20))
    save_gif(img, "bullet_star.gif")


OUT.mkdir(parents=True, exist_ok=True)
banner()
logo()
paper()
green_tile()
landscape("walkers.jpg", ((150, 200, 240), (230, 240, 250)), [(120, 170, 90), (90, 140, 70)], walkers)
landscape("mountain.jpg", ((110, 160, 220), (220, 230, 245)), [(110, 150, 90), (80, 120, 60)], summit)
landscape("river.jpg", ((170, 210, 240), (240, 245, 250)), [(130, 180, 100), (100, 160, 80)], river)
flower()
boots()
picnic()
star()
