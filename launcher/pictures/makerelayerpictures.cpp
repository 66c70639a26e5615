// makerelayerpictures: paints the update launcher's two pictures into PNG files.
//   makerelayerpictures FOLDER
// RelayerBack.png    500 x 500, the window's background (its top-left 480 x 100 show in
//                    the normal-size window, the whole picture on black when maximised);
// RelayerUpdate.png  480 x 100, Image1: an update is being put in place.
// Only the painting code decides the pixels, so the same fonts give the same files.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

namespace {
const QColor kInk(0xf2, 0xf4, 0xf8);
const QColor kSoftInk(0xa9, 0xb4, 0xc8);
const QColor kAccent(0x3d, 0x9b, 0xe9);

QFont font(int pixelSize, bool bold)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// A compact disc seen from above, centred at c with outer radius r.
void drawDisc(QPainter &p, QPointF c, qreal r, int alpha)
{
    QRadialGradient shine(c, r, c + QPointF(-r / 3, -r / 3));
    shine.setColorAt(0.0, QColor(0xdd, 0xe6, 0xf2, alpha));
    shine.setColorAt(0.55, QColor(0x6c, 0x82, 0xa6, alpha));
    shine.setColorAt(1.0, QColor(0x27, 0x33, 0x4d, alpha));
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(c, r, r);
    p.setBrush(QColor(0, 0, 0, alpha));
    p.drawEllipse(c, r * 0.33, r * 0.33);
    p.setBrush(QColor(0x1a, 0x1f, 0x2b, alpha));
    p.drawEllipse(c, r * 0.12, r * 0.12);
    p.setBrush(Qt::NoBrush);
    for (int i = 1; i <= 6; ++i) {
        p.setPen(QPen(QColor(255, 255, 255, alpha / 8), 1.0));
        const qreal ring = r * (0.38 + 0.09 * i);
        p.drawEllipse(c, ring, ring);
    }
}

QImage background()
{
    QImage img(500, 500, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 500, 500);
    sky.setColorAt(0.0, QColor(0x14, 0x22, 0x3c));
    sky.setColorAt(0.6, QColor(0x07, 0x0b, 0x16));
    sky.setColorAt(1.0, Qt::black);
    p.fillRect(img.rect(), sky);

    drawDisc(p, QPointF(335, 330), 150, 200);

    // The part the normal-size window shows: the product's name and a word of patience.
    p.setPen(kAccent);
    p.drawLine(QPointF(24, 84.5), QPointF(456, 84.5));
    p.setFont(font(34, true));
    p.setPen(kInk);
    p.drawText(QRectF(24, 10, 432, 46), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Trayline"));
    p.setFont(font(15, false));
    p.setPen(kSoftInk);
    p.drawText(QRectF(24, 54, 432, 26), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Please wait a moment\u2026"));
    return img;
}

QImage updatePicture()
{
    QImage img(480, 100, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient band(0, 0, 0, 100);
    band.setColorAt(0.0, QColor(0x1b, 0x2d, 0x4f));
    band.setColorAt(1.0, QColor(0x08, 0x0e, 0x1c));
    p.fillRect(img.rect(), band);

    // A disc with an arrow into it: a new part going in.
    drawDisc(p, QPointF(50, 50), 34, 255);
    QPainterPath arrow;
    arrow.moveTo(43, 24);
    arrow.lineTo(57, 24);
    arrow.lineTo(57, 46);
    arrow.lineTo(67, 46);
    arrow.lineTo(50, 66);
    arrow.lineTo(33, 46);
    arrow.lineTo(43, 46);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x08, 0x0e, 0x1c), 2));
    p.setBrush(kAccent);
    p.drawPath(arrow);

    p.setFont(font(24, true));
    p.setPen(kInk);
    p.drawText(QRectF(100, 14, 370, 34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Installing the update"));
    p.setFont(font(14, false));
    p.setPen(kSoftInk);
    p.drawText(QRectF(100, 48, 370, 22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("The new updater is being put in place."));

    // A still progress band: this window is shown for a few seconds only.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x33, 0x4f));
    p.drawRoundedRect(QRectF(100, 78, 360, 6), 3, 3);
    p.setBrush(kAccent);
    p.drawRoundedRect(QRectF(100, 78, 240, 6), 3, 3);
    return img;
}
} // namespace

int main(int argc, char **argv)
{
    // Painting text needs a platform for the fonts; no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (app.arguments().size() != 2) {
        err << "usage: makerelayerpictures FOLDER" << Qt::endl;
        return 64;
    }
    const QDir out(app.arguments().at(1));
    if (!out.mkpath(QStringLiteral("."))) {
        err << "cannot create " << out.path() << Qt::endl;
        return 1;
    }
    const QString back = out.filePath(QStringLiteral("RelayerBack.png"));
    const QString update = out.filePath(QStringLiteral("RelayerUpdate.png"));
    if (!background().save(back, "PNG") || !updatePicture().save(update, "PNG")) {
        err << "cannot write the pictures into " << out.path() << Qt::endl;
        return 1;
    }
    return 0;
}
