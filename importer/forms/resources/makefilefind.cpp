// Makes the search animation of the left-over pictures window at build time: a looping
// GIF of a magnifier passing over a row of pages beside a folder.
//
//   makefilefind <output.gif>

#include <QColor>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <vector>

namespace {

// Twelve frames of 96 x 48 pixels. LZW starts at 4-bit codes, which gives a clear code of 16 and
// an end code of 17.
constexpr int Width = 96, Height = 48, Frames = 12, MinCodeSize = 4;

// Entries 8 to 15 only fill the 16-entry table. Each is the same colour as entry 1, and main maps
// that colour to index 1.
const QRgb palette[16] = {0xffc0c0c0, 0xff000000, 0xffffffff, 0xffffd700, 0xffb08000, 0xff000080,
                          0xff80c0ff, 0xff808080, 0xff000000, 0xff000000, 0xff000000, 0xff000000,
                          0xff000000, 0xff000000, 0xff000000, 0xff000000};

QImage frame(int n)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    image.fill(palette[0]);
    QPainter g(&image);
    // Antialiasing is off, so every pixel drawn is exactly one of the palette colours and finds
    // its index in main.
    g.setRenderHint(QPainter::Antialiasing, false);
    // The folder.
    g.setPen(QColor::fromRgb(palette[4]));
    g.setBrush(QColor::fromRgb(palette[3]));
    g.drawRect(4, 14, 22, 4);
    g.drawRect(4, 17, 28, 20);
    // The pages.
    for (int i = 0; i < 4; ++i) {
        g.setPen(QColor::fromRgb(palette[1]));
        g.setBrush(QColor::fromRgb(palette[2]));
        const int x = 38 + i * 14;
        g.drawRect(x, 16, 10, 14);
        g.setPen(QColor::fromRgb(palette[7]));
        for (int l = 0; l < 3; ++l)
            g.drawLine(x + 2, 20 + l * 3, x + 8, 20 + l * 3);
    }
    // The magnifier, moving over the pages and back.
    const int span = Frames / 2;
    // Counts up and then down again. With span 6, frames 0 to 6 give steps 0 to 6, and frames 7 to
    // 11 give steps 5 down to 1.
    const int step = n < span ? n : Frames - n;
    // The lens centre moves from x 40 at step 0 to x 94 at step 6.
    const int cx = 40 + step * 9, cy = 22;
    g.setPen(QPen(QColor::fromRgb(palette[5]), 2));
    g.setBrush(QColor::fromRgb(palette[6]));
    g.drawEllipse(QPoint(cx, cy), 7, 7);
    g.setPen(QPen(QColor::fromRgb(palette[5]), 3));
    g.drawLine(cx + 5, cy + 5, cx + 11, cy + 11);
    g.end();
    return image;
}

// LZW of the GIF format, codes packed from the lowest bit.
class LzwWriter
{
public:
    std::vector<unsigned char> bytes;

    void write(int code, int size)
    {
        // Each code goes above the bits already waiting. Whole bytes leave from the low end, so
        // fewer than 8 bits are left between calls.
        m_bits |= quint32(code) << m_count;
        m_count += size;
        while (m_count >= 8) {
            bytes.push_back(static_cast<unsigned char>(m_bits & 0xff));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    void flush()
    {
        // Pads the last partial byte with zero bits.
        if (m_count > 0)
            bytes.push_back(static_cast<unsigned char>(m_bits & 0xff));
        m_bits = 0;
        m_count = 0;
    }

private:
    quint32 m_bits = 0;
    int m_count = 0;
};

std::vector<unsigned char> compress(const std::vector<unsigned char> &pixels)
{
    // Codes 16 and 17 are reserved, so new table entries start at 18.
    const int clear = 1 << MinCodeSize;
    LzwWriter out;
    QHash<quint32, int> table; // (prefix code << 8 | pixel) -> code
    int codeSize = MinCodeSize + 1;
    // One below the first free code; the pre-increment at the insert hands out 18 first.
    int maxCode = clear + 1;
    out.write(clear, codeSize);
    int current = -1;
    for (unsigned char p : pixels) {
        if (current < 0) {
            current = p;
            continue;
        }
        // Keys a string by its prefix code and the next pixel. This works because a code fits in
        // 12 bits and a pixel index in 8.
        const quint32 key = (quint32(current) << 8) | p;
        const auto it = table.constFind(key);
        // The string extends a known entry, so the match grows without writing anything.
        if (it != table.constEnd()) {
            current = it.value();
            continue;
        }
        out.write(current, codeSize);
        table.insert(key, ++maxCode);
        // The code width grows once a code reaches the current limit. For example, storing code 32
        // raises the width from 5 to 6 bits.
        if (maxCode >= (1 << codeSize))
            ++codeSize;
        // When the table fills, a clear code goes out at the current width and both the table and
        // the width start over.
        if (maxCode == 4095) {
            out.write(clear, codeSize);
            table.clear();
            codeSize = MinCodeSize + 1;
            maxCode = clear + 1;
        }
        current = p;
    }
    out.write(current, codeSize);
    out.write(clear, codeSize);
    // The clear just written resets the width, so the end code goes out at 5 bits.
    out.write(clear + 1, MinCodeSize + 1);
    out.flush();
    return out.bytes;
}

void put16(QByteArray &b, int v)
{
    // Little-endian. For example, 96 becomes the bytes 0x60 and 0x00.
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: makefilefind <output.gif>\n");
        // Returns 2 on a wrong argument count and 1 if the file cannot be written in full.
        return 2;
    }
    QByteArray gif("GIF89a");
    put16(gif, Width);
    put16(gif, Height);
    gif.append(char(0x80 | 0x30 | 0x03)); // global table of 16 colours
    gif.append(char(0));
    gif.append(char(0));
    for (QRgb c : palette) {
        gif.append(char(qRed(c)));
        gif.append(char(qGreen(c)));
        gif.append(char(qBlue(c)));
    }
    gif.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19); // loops for ever
    QHash<QRgb, unsigned char> index;
    // Inserts from the last entry down, so a colour that appears more than once keeps its lowest
    // index.
    for (int i = 15; i >= 0; --i)
        index.insert(palette[i], static_cast<unsigned char>(i));
    for (int n = 0; n < Frames; ++n) {
        const QImage image = frame(n);
        std::vector<unsigned char> pixels;
        pixels.reserve(size_t(Width * Height));
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                pixels.push_back(index.value(image.pixel(x, y) | 0xff000000u, 0));
        gif.append("\x21\xf9\x04\x04", 4); // graphic control: disposal "leave in place"
        put16(gif, 10);                    // 1/10 second
        // In the standard graphic control layout, the next bytes are the transparent index and the
        // block terminator.
        gif.append(char(0));
        gif.append(char(0));
        // The image separator, followed by the frame's position, size, a zero packed byte for no
        // local table, and the LZW minimum code size.
        gif.append(char(0x2c));
        put16(gif, 0);
        put16(gif, 0);
        put16(gif, Width);
        put16(gif, Height);
        gif.append(char(0));
        gif.append(char(MinCodeSize));
        const std::vector<unsigned char> data = compress(pixels);
        // Writes the data in sub-blocks of at most 255 bytes, each led by its length. For example,
        // 600 bytes become blocks of 255, 255 and 90, then the zero terminator.
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n255 = std::min<size_t>(255, data.size() - at);
            gif.append(char(n255));
            gif.append(reinterpret_cast<const char *>(data.data() + at), qsizetype(n255));
        }
        gif.append(char(0));
    }
    // The GIF trailer.
    gif.append(char(0x3b));
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly) || f.write(gif) != gif.size())
        return 1;
    return 0;
}
