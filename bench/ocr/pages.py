#!/usr/bin/python3
"""Renders pages of real Chinese text as people photograph and scan them, each beside its truth.

    pages.py TEXT OUT_DIR COUNT

TEXT is a fortune file of Chinese passages (Debian's fortunes-zh: /usr/share/games/fortunes/
chinese). For each of COUNT passages it writes OUT_DIR/NN-KIND.{png,jpg} and NN-KIND.txt: clean
pages in a sans and a Song face, small print, a phone photograph (tilted, unevenly lit, soft,
noisy, JPEG), a flatbed scan (skewed, grey paper, speckles), vertical Song columns; and one
identity card of a fictional person (card-NN.png, card-NN.txt, card-NN.fields).
"""
import random
import re
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SANS = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"
SONG = "/usr/share/fonts/truetype/arphic-gbsn00lp/gbsn00lp.ttf"


def passages(path):
    text = re.sub(r"\x1b\[[0-9;]*m", "", open(path, encoding="utf-8").read())
    for block in text.split("\n%\n"):
        lines = [line.strip() for line in block.splitlines()]
        lines = [line for line in lines if line and not line.startswith("--")]
        if sum(len(line) for line in lines) > 60:
            yield lines


def wrap(lines, font, width):
    out = []
    for line in lines:
        current = ""
        for ch in line:
            if font.getlength(current + ch) > width:
                out.append(current)
                current = ""
            current += ch
        if current:
            out.append(current)
    return out


def render(lines, font_path, size, width=1240, margin=60):
    font = ImageFont.truetype(font_path, size)
    body = wrap(lines, font, width - 2 * margin)
    step = int(size * 1.6)
    page = Image.new("L", (width, 2 * margin + step * len(body)), 255)
    draw = ImageDraw.Draw(page)
    for i, line in enumerate(body):
        draw.text((margin, margin + i * step), line, font=font, fill=0)
    return page, "\n".join(body)


def vertical(lines, size=32, per_column=14):
    """Columns read top to bottom, right to left, as books and couplets are set."""
    font = ImageFont.truetype(SONG, size)
    text = "".join(lines)[:per_column * 9]
    columns = [text[k:k + per_column] for k in range(0, len(text), per_column)]
    step = int(size * 1.5)
    page = Image.new("L", (2 * 60 + step * len(columns), 60 + int(size * 1.25) * per_column), 255)
    draw = ImageDraw.Draw(page)
    for c, column in enumerate(columns):
        x = page.size[0] - 60 - step * (c + 1)
        for r, ch in enumerate(column):
            draw.text((x, 30 + int(size * 1.25) * r), ch, font=font, fill=0)
    return page, "\n".join(columns)


def noise(page, sigma, rnd):
    data = [min(255, max(0, int(v + rnd.gauss(0, sigma)))) for v in page.getdata()]
    page.putdata(data)
    return page


def photographed(page, rnd):
    page = page.rotate(rnd.uniform(1.5, 2.5) * rnd.choice((-1, 1)), resample=Image.BICUBIC, expand=True,
                       fillcolor=255)
    w, h = page.size
    shade = Image.linear_gradient("L").resize((w, h)).point(lambda v: 255 - v * 70 // 255)
    page = Image.composite(page, Image.new("L", (w, h), 0), shade)
    page = page.point(lambda v: int(v * 0.85 + 20)).filter(ImageFilter.GaussianBlur(0.9))
    return noise(page, 9, rnd).convert("RGB")


def scanned(page, rnd):
    page = page.rotate(rnd.uniform(0.5, 1.0), resample=Image.BICUBIC, expand=True, fillcolor=255)
    page = page.point(lambda v: int(v * 0.82 + 28))
    w, h = page.size
    pixels = page.load()
    for _ in range(w * h // 800):
        pixels[rnd.randrange(w), rnd.randrange(h)] = rnd.randrange(60, 160)
    return noise(page.filter(ImageFilter.GaussianBlur(0.6)), 5, rnd)


SURNAMES = "王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗"
GIVEN = "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超秀兰霞平刚桂英"
PLACES = ["北京市海淀区中关村南大街", "上海市浦东新区世纪大道", "广东省深圳市南山区科技园路", "四川省成都市武侯区人民南路"]


def check_digit(first17):
    weights = (7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2)
    return "10X98765432"[sum(int(d) * w for d, w in zip(first17, weights)) % 11]


def card(rnd):
    """The front of an identity card of a fictional person: labels small and blue, values black."""
    name = rnd.choice(SURNAMES) + "".join(rnd.choice(GIVEN) for _ in range(rnd.choice((1, 2))))
    sex = rnd.choice("男女")
    year, month, day = rnd.randrange(1960, 2004), rnd.randrange(1, 13), rnd.randrange(1, 29)
    address = rnd.choice(PLACES) + f"{rnd.randrange(1, 300)}号"
    first17 = f"110105{year}{month:02d}{day:02d}{rnd.randrange(100, 999)}"
    first17 = first17[:16] + str((int(first17[16]) // 2) * 2 + (1 if sex == "男" else 0))
    number = first17 + check_digit(first17)
    page = Image.new("RGB", (1000, 630), (236, 242, 246))
    draw = ImageDraw.Draw(page)
    label, value = ImageFont.truetype(SANS, 26), ImageFont.truetype(SANS, 32)
    blue = (40, 90, 150)
    rows = [("姓名", name, 110), ("性别", sex, 190), ("出生", f"{year}年{month}月{day}日", 270), ("住址", address, 350)]
    for text, shown, y in rows:
        draw.text((60, y + 4), text, font=label, fill=blue)
        draw.text((160, y), shown, font=value, fill=(0, 0, 0))
    draw.text((300, 194), "民族", font=label, fill=blue)
    draw.text((400, 190), "汉", font=value, fill=(0, 0, 0))
    draw.text((60, 544), "公民身份号码", font=label, fill=blue)
    draw.text((260, 538), number, font=ImageFont.truetype(SANS, 36), fill=(0, 0, 0))
    draw.rectangle((720, 100, 930, 360), fill=(205, 215, 225))
    truth = f"姓名{name}\n性别{sex}民族汉\n出生{year}年{month}月{day}日\n住址{address}\n公民身份号码{number}\n"
    fields = {"姓名": name, "性别": sex, "民族": "汉", "出生": f"{year}年{month}月{day}日", "住址": address,
              "公民身份号码": number}
    return page, truth, fields


def main(source, out_dir, count):
    rnd = random.Random(936)
    kinds = [("clean-sans-28", lambda l: render(l, SANS, 28)), ("clean-song-32", lambda l: render(l, SONG, 32)),
             ("small-sans-12", lambda l: render(l, SANS, 12, width=700, margin=20)),
             ("photo-sans-32", lambda l: render(l, SANS, 32)), ("scan-song-30", lambda l: render(l, SONG, 30)),
             ("vertical-song-32", vertical)]
    for i, lines in zip(range(count), passages(source)):
        for kind, make in kinds:
            page, truth = make(lines)
            stem = f"{out_dir}/{i:02d}-{kind}"
            if kind.startswith("photo"):
                photographed(page, rnd).save(stem + ".jpg", quality=72)
            else:
                (scanned(page, rnd) if kind.startswith("scan") else page).save(stem + ".png")
            open(stem + ".txt", "w", encoding="utf-8").write(truth + "\n")
        page, truth, fields = card(rnd)
        stem = f"{out_dir}/{i:02d}-card"
        page.save(stem + ".png")
        open(stem + ".txt", "w", encoding="utf-8").write(truth)
        open(stem + ".fields", "w", encoding="utf-8").write("".join(f"{k}：{v}\n" for k, v in fields.items()))


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]))
