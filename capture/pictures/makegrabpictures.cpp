// Paints the capture tool's pictures into a folder, the same pixels every time:
//
//   makegrabpictures FOLDER
//
// icon101.png to icon110.png  the ten window icons (32 x 32): a capture frame with its
//                             four corner marks in the icon's colour and n dots
// pointer101.png              the capture box's pointer when idle (crosshair in a frame)
// pointer102.png              the capture box's pointer while a button is down
// pointer103.png              the window's pointer (an arrow with a small frame)
// button-save.png, button-copy.png, button-bottom.png, button-top.png, button-end.png
//                             the small pictures of the five buttons (16 x 16)

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {
QImage blank(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

QImage icon(int n)
{
    static const QRgb colors[] = {0x1f6fb2, 0xb83227, 0x23884a, 0x7d3c98, 0xc9780c,
                                  0x138d75, 0x2c3e50, 0xd63384, 0x6c7a89, 0x2874a6};
    const QColor color = QColor::fromRgb(colors[n - 1]);
    QImage image = blank(32, 32);
    QPainter p(&image);
    // The captured picture: a card in a light tint of the colour.
    p.fillRect(QRect(5, 5, 22, 22), color.lighter(185));
    p.fillRect(QRect(9, 15, 14, 8), color.lighter(140));
    // The four corner marks of the capture frame.
    p.setPen(QPen(color.darker(120), 3, Qt::SolidLine, Qt::SquareCap));
    const int a = 2, b = 29, l = 7;
    for (const auto &c : {QPoint(a, a), QPoint(b, a), QPoint(a, b), QPoint(b, b)}) {
        const int dx = c.x() == a ? l : -l, dy = c.y() == a ? l : -l;
        p.drawLine(c, c + QPoint(dx, 0));
        p.drawLine(c, c + QPoint(0, dy));
    }
    // n dots: which icon it is.
    p.setPen(Qt::NoPen);
    p.setBrush(color.darker(150));
    for (int i = 0; i < n; ++i)
        p.drawRect(QRect(8 + (i % 5) * 3, 8 + (i / 5) * 3, 2, 2));
    return image;
}

void outlinedLine(QPainter &p, QPoint a, QPoint b)
{
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(a, b);
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(a, b);
}

QImage crossPointer(bool down)
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    outlinedLine(p, QPoint(16, 2), QPoint(16, 12));
    outlinedLine(p, QPoint(16, 20), QPoint(16, 30));
    outlinedLine(p, QPoint(2, 16), QPoint(12, 16));
    outlinedLine(p, QPoint(20, 16), QPoint(30, 16));
    p.setPen(QPen(Qt::black, 1, down ? Qt::SolidLine : Qt::DotLine));
    p.setBrush(down ? QBrush(QColor(0, 0, 0, 60)) : Qt::NoBrush);
    p.drawRect(QRect(19, 19, 10, 10));
    return image;
}

QImage arrowPointer()
{
    QImage image = blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(0.5, 0.5);
    arrow.lineTo(0.5, 17);
    arrow.lineTo(4.5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10.5, 19);
    arrow.lineTo(7.5, 12.5);
    arrow.lineTo(12.5, 12.5);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(14, 16, 14, 12));
    return image;
}

QImage button(const QString &what)
{
    QImage image = blank(16, 16);
    QPainter p(&image);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    if (what == QLatin1String("save")) {
        p.setBrush(QColor(46, 94, 170));
        p.drawRect(1, 1, 13, 13);
        p.fillRect(QRect(4, 2, 8, 5), Qt::white);
        p.fillRect(QRect(4, 10, 8, 4), QColor(200, 200, 200));
    } else if (what == QLatin1String("copy")) {
        p.setBrush(QColor(235, 235, 235));
        p.drawRect(1, 1, 9, 10);
        p.setBrush(Qt::white);
        p.drawRect(5, 4, 9, 10);
    } else {
        // The insert part: the bottom card, the (square) top card or the end strip.
        QRect r = what == QLatin1String("bottom") ? QRect(2, 1, 11, 13)
                  : what == QLatin1String("top")  ? QRect(1, 1, 13, 13)
                                                  : QRect(1, 6, 13, 3);
        p.setBrush(QColor(250, 230, 160));
        p.drawRect(r);
    }
    return image;
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 64;
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path()))
        return 1;
    bool ok = true;
    for (int n = 1; n <= 10; ++n)
        ok = icon(n).save(dir.filePath(QStringLiteral("icon%1.png").arg(100 + n))) && ok;
    ok = crossPointer(false).save(dir.filePath(QStringLiteral("pointer101.png"))) && ok;
    ok = crossPointer(true).save(dir.filePath(QStringLiteral("pointer102.png"))) && ok;
    ok = arrowPointer().save(dir.filePath(QStringLiteral("pointer103.png"))) && ok;
    for (const char *b : {"save", "copy", "bottom", "top", "end"})
        ok = button(QLatin1String(b))
                 .save(dir.filePath(QStringLiteral("button-%1.png").arg(QLatin1String(b)))) &&
             ok;
    return ok ? 0 : 1;
}
