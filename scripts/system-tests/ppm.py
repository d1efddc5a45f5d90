"""Reads the binary PPM pictures (P6, 8 bits) that the system tests take of
windows with xwd/convert, import or weston's screenshooter, so that each test
looks at pixels without a library of its own."""


def read_ppm(path):
    """Width, height and the RGB bytes of the picture, row by row."""
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    assert fields[0] == b"P6" and fields[3] == b"255", "not an 8-bit PPM"
    return int(fields[1]), int(fields[2]), data[pos + 1:]


def pixel_reader(w, pixels):
    """px(x, y) -> (r, g, b) over the bytes read_ppm gave."""
    return lambda x, y: tuple(pixels[3 * (y * w + x):3 * (y * w + x) + 3])
