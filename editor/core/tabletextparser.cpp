#include "tabletextparser.h"

#include "CardSurface.h"

#include <cmath>

namespace {
// Rounds to the nearest whole number, halves to the even one.
double roundHalfEven(double v)
{
    const double lower = std::floor(v);
    const double diff = v - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

bool isWordChar(QChar c)
{
    return c.unicode() > 32;
}
} // namespace

double tabletextparser::nextTabStop(double x, double digitWidth)
{
    if (!(digitWidth > 0))
        return x; // a font without width measures no stops
    const double k = roundHalfEven((x - 100) / digitWidth);
    const double kMod10 = std::fmod(k, 10.0); // keeps the sign of k, as Mod does
    return digitWidth * (k - kMod10 + 10) + 100;
}

void tabletextparser::PrintTableText(const QString &sText, CardSurface &bok)
{
    const double bottomLimit = double(MarginHeight) - double(MarginBottom);
    const double wrapLimit = double(MarginWidth) - double(MarginRight);

    m_stop = false;
    if (bok.CurrentY > bottomLimit) {
        m_stop = true;
        return;
    }

    const qsizetype n = sText.size();
    qsizetype i = 0;
    while (i < n && !m_stop) {
        qsizetype wordEnd = i;
        while (wordEnd < n && isWordChar(sText.at(wordEnd)))
            ++wordEnd;
        const QString word = sText.mid(i, wordEnd - i);
        i = wordEnd;

        // The wrap test uses the position as it is, before any move to the left margin.
        if (bok.CurrentX + bok.TextWidth(word) > wrapLimit) {
            bok.Print(QString(), false);
            if (bok.CurrentY > bottomLimit)
                m_stop = true;
            else
                bok.CurrentX = MarginLeft;
        }
        if (m_stop)
            break;
        if (bok.CurrentX < MarginLeft)
            bok.CurrentX = MarginLeft;
        bok.Print(word, true);
        double endPoint = bok.CurrentX;

        while (i < n && !m_stop && !isWordChar(sText.at(i))) {
            const char16_t c = sText.at(i).unicode();
            ++i;
            if (c == u' ') {
                bok.Print(QStringLiteral(" "), true);
                endPoint += bok.TextWidth(QStringLiteral(" "));
                bok.CurrentX = endPoint;
            } else if (c == u'\n') {
                bok.Print(QString(), false);
                if (bok.CurrentY > bottomLimit) {
                    m_stop = true;
                } else {
                    bok.CurrentX = MarginLeft;
                    endPoint = MarginLeft;
                }
            } else if (c == u'\t') {
                // The end point stays: a blank after a tab is placed from the word before.
                bok.CurrentX = nextTabStop(bok.CurrentX, bok.TextWidth(QStringLiteral("0")));
            }
            // Any other control character (a carriage return) is skipped.
        }
    }

    if (sText.isEmpty())
        return; // an empty item takes no room at all
    if (!m_stop)
        bok.Print(QString(), false);
    bok.CurrentY += MarginTop;
    bok.CurrentX = MarginRight;
}
