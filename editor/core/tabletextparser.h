#pragma once

#include <QString>

class CardSurface;

// Prints one text with word wrap on a card surface (the "table text parser"). The
// margins are in the surface's units.
class tabletextparser
{
public:
    float MarginLeft = 100;   // x at which every continuation line starts
    float MarginTop = 0;      // space added below the text after it is printed
    float MarginRight = 100;  // x the position returns to after the text; narrows the line
    float MarginBottom = 100; // subtracted from MarginHeight for the bottom limit
    float MarginWidth = 6870; // the wrap limit is MarginWidth - MarginRight
    float MarginHeight = 0;   // the bottom limit is MarginHeight - MarginBottom

    // Prints sText from bok's current position, wrapping at the right limit, and leaves
    // the position below the text. Words are never split; once a new line would start
    // below the bottom limit the rest of the text is dropped and stopped() is true.
    void PrintTableText(const QString &sText, CardSurface &bok);

    bool stopped() const { return m_stop; }

    // The tab stop after x: stops lie every ten widths of "0" (digitWidth) from x = 100.
    static double nextTabStop(double x, double digitWidth);

private:
    bool m_stop = false;
};
