#pragma once

#include "CardPainter.h"

#include <QImage>
#include <QObject>

#include <functional>

class CommonDialogs;
class EventSounds;
class Prompter;
class QPrinter;

// What the card drawing works with: the message boxes, the printer set-up dialog and
// the sound events.
struct CardEnvironment
{
    Prompter &prompter;
    CommonDialogs &dialogs;
    EventSounds &sounds;
};

// jWalKList, the card's layout and drawing for the window: h = 0 lays the card out on
// the full-size surface picTList and reduces it into the preview picScalPre; h = 1 prints
// it after the printer set-up dialog. The look (document, "Add background", tile,
// loading flag) is asked for at the start of every drawing.
class CardRenderer : public QObject
{
    Q_OBJECT
public:
    using LookSource = std::function<CardLook()>;

    CardRenderer(CardEnvironment environment, LookSource look, QObject *parent = nullptr);

    // Lets pending window events run (default: QCoreApplication::processEvents).
    void setLetEventsRun(std::function<void()> letEventsRun);
    // Shows (true) and restores (false) the busy pointer (default: the override cursor).
    void setBusyPointer(std::function<void(bool)> busyPointer);

    enum class Outcome
    {
        Drawn,      // the preview holds a new drawing
        NotDrawn,   // loading: only picTList was cleared
        Coalesced,  // asked while a preview was being drawn: one more run follows it
        Printed,    // the page was sent and the printing sound played
        NotPrinted, // the page could not be opened and the user went on: no sound
        Cancelled,  // the printer set-up dialog was cancelled: nothing drawn, no sound
        Aborted,    // the user answered Abort after a failure
        Busy        // a print was asked for while one is being set up or printed
    };
    // h = 0: the preview; h = 1: prints on printer (a fresh high-resolution printer when
    // none is given). The preview lets pending events run once at its start and once
    // after tiling; a preview asked for meanwhile runs once more afterwards, and the
    // drawing in progress is not touched by it.
    Outcome jWalKList(int h, QPrinter *printer = nullptr);

    const QImage &picTList() const { return m_picTList; }
    // The preview, 230 x 460 pixels: the card at half size with frame and fold line.
    const QImage &picScalPre() const { return m_picScalPre; }
    // The last item marker Line1: twips on picScalPre (half the last CurrentY), 0 with
    // no items; and the same in pixels.
    double Line1() const { return m_line1; }
    int Line1Pixel() const { return markerPixel(m_line1); }

    bool isDrawingPreview() const { return m_previewRunning; }
    int previewRuns() const { return m_previewRuns; }

    // The box of a failed step: warning icon, Abort / Retry / Ignore, title "Trkcrd Error".
    static StepAnswer askAboutFailure(Prompter &prompter, const CardError &error);

Q_SIGNALS:
    // picScalPre and Line1 hold a new drawing: show it.
    void previewDrawn();

private:
    Outcome drawPreviewOnce();
    Outcome print(QPrinter &printer);

    CardEnvironment m_env;
    LookSource m_look;
    std::function<void()> m_letEventsRun;
    std::function<void(bool)> m_busyPointer;
    QImage m_picTList;
    QImage m_picScalPre;
    double m_line1 = 0;
    bool m_previewRunning = false;
    bool m_previewPending = false;
    bool m_printing = false;
    int m_previewRuns = 0;
};
