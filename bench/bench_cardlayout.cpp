// Times the card's layout and drawing of 10, 100 and 1,000 items into the preview and
// into a PDF page, beside a baseline that draws the same strings into the same surfaces
// with QPainter's own word wrap.
//
//   QT_QPA_PLATFORM=offscreen bench_cardlayout [repetitions]
//
// Prints one line per case: median milliseconds of the card drawing, of the baseline,
// and their ratio; the items have a tab before the length, or ("notab") two blanks.

#include "CardPainter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
TableListDocument documentOf(int items, bool tabs)
{
    TableListDocument doc;
    doc.fontName = QStringLiteral("Arial");
    doc.fontSize = 8;
    doc.leftOffset = 300;
    doc.verticalSpacing = 20;
    for (int i = 1; i <= items; ++i) {
        QString item =
            QStringLiteral("%1. The long road home, an extended title of track %1%4%2:%3")
                .arg(i)
                .arg(i % 9 + 1)
                .arg(i % 60, 2, 10, QLatin1Char('0'))
                .arg(tabs ? QStringLiteral("\t") : QStringLiteral("  "));
        if (i % 5 == 0)
            item += QStringLiteral("\nfeat. Ann Doe and the Orchestra of the Evening");
        doc.items << item;
    }
    return doc;
}

QFont fontOf(const TableListDocument &doc)
{
    QFont f(doc.fontName);
    f.setPointSize(doc.fontSize);
    f.setKerning(false);
    return f;
}

// The baseline on the preview: the same surface, strings drawn with QPainter's word
// wrap one below the other until the bottom, then the same reduction.
QImage baselinePreview(const TableListDocument &doc)
{
    QImage surface = newCardSurface(Qt::white);
    {
        QPainter p(&surface);
        p.setFont(fontOf(doc));
        const double left = doc.leftOffset / 15.0, spacing = doc.verticalSpacing / 15.0;
        double y = spacing;
        for (const QString &item : doc.items) {
            if (y > surface.height())
                break;
            const QRectF box(left, y, surface.width() - left, surface.height());
            QRectF used;
            p.drawText(box, Qt::TextWordWrap | Qt::TextExpandTabs, item, &used);
            y += used.height() + spacing;
        }
    }
    QImage preview = reduceToPreview(surface);
    drawPreviewFrame(preview, true);
    return preview;
}

QByteArray baselinePdf(const TableListDocument &doc)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    preparePdfWriter(writer);
    QPainter p(&writer);
    p.setFont(fontOf(doc));
    const double left = doc.leftOffset + 100, bottom = 13685;
    double y = doc.verticalSpacing + 100;
    p.drawRect(QRectF(100, 100, 6875, 13800));
    for (const QString &item : doc.items) {
        if (y > bottom)
            break;
        const QRectF box(left, y, 6870 - left, bottom);
        QRectF used;
        p.drawText(box, Qt::TextWordWrap | Qt::TextExpandTabs, item, &used);
        y += used.height() + doc.verticalSpacing;
    }
    p.end();
    return bytes;
}

QByteArray cardPdf(const CardLook &look)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    preparePdfWriter(writer);
    printCardPage(writer, look, {});
    return bytes;
}

double medianMs(int repetitions, const std::function<void()> &work)
{
    std::vector<double> times;
    work(); // warm the font caches
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        work();
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int repetitions = argc > 1 ? std::max(1, atoi(argv[1])) : 31;

    std::printf("%-14s %6s %12s %12s %7s\n", "target", "items", "card ms", "baseline ms", "ratio");
    for (const bool tabs : {true, false}) {
        for (const int n : {10, 100, 1000}) {
            CardLook look;
            look.document = documentOf(n, tabs);
            const double card = medianMs(repetitions, [&] { (void)drawPreview(look, {}); });
            const double base =
                medianMs(repetitions, [&] { (void)baselinePreview(look.document); });
            std::printf("%-14s %6d %12.3f %12.3f %7.2f\n", tabs ? "preview" : "preview notab", n,
                        card, base, card / base);
        }
        for (const int n : {10, 100, 1000}) {
            CardLook look;
            look.document = documentOf(n, tabs);
            const double card = medianMs(repetitions, [&] { (void)cardPdf(look); });
            const double base = medianMs(repetitions, [&] { (void)baselinePdf(look.document); });
            std::printf("%-14s %6d %12.3f %12.3f %7.2f\n", tabs ? "pdf" : "pdf notab", n, card,
                        base, card / base);
        }
    }
    return 0;
}
