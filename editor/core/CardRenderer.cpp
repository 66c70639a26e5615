/*
 * Drives the card drawing for the window. jWalKList sends h = 1 to printing through the printer
 * set-up dialog and any other h to the preview. The look is fetched from the LookSource at the
 * start of each drawing, and failed steps go to a Prompter box. Flags guard against re-entry while
 * pending events run mid-drawing: a second print is refused, and a second preview becomes one more
 * run after the current one.
 */
#include "CardRenderer.h"

#include "BusyPointer.h"
#include "CommonDialogs.h"
#include "EventSounds.h"
#include "Prompter.h"

#include <QCoreApplication>
#include <QPrinter>

namespace {
// Sets a flag for the lifetime of the guard.
struct FlagGuard
{
    // Sets the flag for the scope and clears it on every exit, early returns included.
    explicit FlagGuard(bool &flag) : m_flag(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = false; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;
    bool &m_flag;
};

struct BusyGuard
{
    // Keeps a reference to the renderer's function, showing the busy pointer on entry and
    // restoring it on every exit path.
    explicit BusyGuard(const std::function<void(bool)> &busy) : m_busy(busy)
    {
        if (m_busy)
            m_busy(true);
    }
    ~BusyGuard()
    {
        if (m_busy)
            m_busy(false);
    }
    BusyGuard(const BusyGuard &) = delete;
    BusyGuard &operator=(const BusyGuard &) = delete;
    const std::function<void(bool)> &m_busy;
};
} // namespace

CardRenderer::CardRenderer(CardEnvironment environment, LookSource look, QObject *parent)
    : QObject(parent), m_env(environment), m_look(std::move(look)),
      m_letEventsRun([] { QCoreApplication::processEvents(); }), m_busyPointer([](bool busy) {
          if (busy)
              BusyPointer::show();
          else
              BusyPointer::hide();
      })
{
}

void CardRenderer::setLetEventsRun(std::function<void()> letEventsRun)
{
    m_letEventsRun = std::move(letEventsRun);
}

void CardRenderer::setBusyPointer(std::function<void(bool)> busyPointer)
{
    m_busyPointer = std::move(busyPointer);
}

StepAnswer CardRenderer::askAboutFailure(Prompter &prompter, const CardError &error)
{
    Prompter::Message box;
    box.text = QStringLiteral("Error %1: %2").arg(error.number).arg(error.description);
    box.title = QStringLiteral("Trkcrd Error");
    box.buttons = Prompter::Buttons::AbortRetryIgnore;
    box.icon = Prompter::Icon::Exclamation;
    switch (prompter.ask(box)) {
    case Prompter::Answer::Retry:
        return StepAnswer::Retry;
    case Prompter::Answer::Ignore:
        return StepAnswer::Ignore;
    // Any other answer, such as closing the box, is treated as Abort.
    default:
        return StepAnswer::Abort;
    }
}

CardRenderer::Outcome CardRenderer::jWalKList(int h, QPrinter *printer)
{
    if (h == 1) {
        // Events run during printing could ask again; that second request is refused.
        if (m_printing)
            return Outcome::Busy;
        const FlagGuard printing(m_printing);
        if (printer)
            return print(*printer);
        // With no printer given, a local high-resolution printer serves this call only.
        QPrinter own(QPrinter::HighResolution);
        return print(own);
    }

    // This branch is re-entered from events that the running preview lets through; it only records
    // that another run is wanted.
    if (m_previewRunning) {
        m_previewPending = true;
        return Outcome::Coalesced;
    }
    Outcome outcome = Outcome::NotDrawn;
    {
        const FlagGuard running(m_previewRunning);
        // The loop repeats while a request arrived during the drawing; an aborted drawing ends it
        // even with a request pending.
        do {
            m_previewPending = false;
            outcome = drawPreviewOnce();
        } while (m_previewPending && outcome != Outcome::Aborted);
    }
    return outcome;
}

CardRenderer::Outcome CardRenderer::drawPreviewOnce()
{
    const BusyGuard busy(m_busyPointer);
    if (m_letEventsRun)
        m_letEventsRun();
    // Whatever changed while the events ran is in the look taken now.
    m_previewPending = false;
    ++m_previewRuns;
    const CardLook look = m_look();
    PreviewDrawing d = drawPreview(
        look, [this](const CardError &e) { return askAboutFailure(m_env.prompter, e); },
        m_letEventsRun);
    // picTList is kept even after an abort or while loading; picScalPre and Line1 change only with
    // a finished drawing.
    if (!d.picTList.isNull())
        m_picTList = d.picTList;
    if (d.aborted)
        return Outcome::Aborted;
    if (!d.drawn)
        return Outcome::NotDrawn;
    m_picScalPre = d.picScalPre;
    m_line1 = d.Line1;
    Q_EMIT previewDrawn();
    return Outcome::Drawn;
}

CardRenderer::Outcome CardRenderer::print(QPrinter &printer)
{
    // The dialog shows the page the card is printed on.
    preparePrinter(printer);
    // Cancelling the dialog returns before anything is drawn or any sound plays.
    if (!m_env.dialogs.printerSetup(printer, CommonDialogs::PrinterFlags))
        return Outcome::Cancelled;

    PageOutcome page = PageOutcome::Aborted;
    {
        // The busy pointer covers the page set-up and drawing and is restored before the outcome
        // is handled.
        const BusyGuard busy(m_busyPointer);
        // The page is set up again whatever was chosen in the dialog: Letter, portrait,
        // colour, in twips.
        preparePrinter(printer);
        const CardLook look = m_look();
        page = printCardPage(
            printer, look,
            [this](const CardError &e) { return askAboutFailure(m_env.prompter, e); },
            m_letEventsRun);
    }
    if (page == PageOutcome::Aborted)
        return Outcome::Aborted;
    if (page == PageOutcome::NotSent)
        return Outcome::NotPrinted;
    // The sound plays only for a page that was sent.
    m_env.sounds.PlayEventSound(QStringLiteral("ASounds\\Printer.wav"), false);
    return Outcome::Printed;
}
