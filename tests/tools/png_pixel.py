#!/usr/bin/env python3
"""png_pixel.py FILE X Y: prints "WIDTHxHEIGHT R;G;B" of a PNG (8-bit or
less, palette or RGB, no interlace), the colour of pixel (X, Y) from 0."""
import struct
import sys
import zlib


def main(path, x, y):
    data = open(path, 'rb').read()
    assert data[:8] == b'\x89PNG\r\n\x1a\n', 'not a PNG'
    at, idat, palette = 8, b'', None
    while at < len(data):
        length, kind = struct.unpack('>I4s', data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
        elif kind == b'PLTE':
            palette = [tuple(body[i:i + 3]) for i in range(0, len(body), 3)]
        elif kind == b'IDAT':
            idat += body
        at += 12 + length
    assert interlace == 0 and depth <= 8 and colour in (2, 3), 'an unexpected PNG kind'
    channels = 3 if colour == 2 else 1
    stride = (width * channels * depth + 7) // 8
    unit = max(1, channels * depth // 8)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for r in range(height):
        kind, line = raw[r * (stride + 1)], bytearray(raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - unit] if i >= unit else 0
            b = previous[i]
            c = previous[i - unit] if i >= unit else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    line = rows[y]
    if colour == 2:
        rgb = tuple(line[x * 3:x * 3 + 3])
    else:
        bit = x * depth
        index = (line[bit // 8] >> (8 - depth - bit % 8)) & ((1 << depth) - 1)
        rgb = palette[index]
    print(f'{width}x{height} {rgb[0]};{rgb[1]};{rgb[2]}')


if __name__ == '__main__':
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))
