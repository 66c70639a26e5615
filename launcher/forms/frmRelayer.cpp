/*
 * Shows the launcher's window as Relayer::Form_Load decides and times the program's end with two
 * single-shot timers. With a job delay of 0, Timer1 starts at once. Otherwise the chosen look is
 * shown and Timer2 waits; when it fires it runs the job and then starts Timer1, so the 2000 ms
 * count from the job's end. Timer1 closes the window, and closeEvent emits finished.
 */
#include "frmRelayer.h"

#include "Twips.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

namespace {
constexpr int kWidth = Twips::px(7200);  // pixels
constexpr int kHeight = Twips::px(1500); // pixels
} // namespace

frmRelayer::frmRelayer(Relayer &relayer, QPixmap background, QPixmap updatePicture, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), m_relayer(relayer),
      m_background(std::move(background))
{
    setObjectName(QStringLiteral("frmRelayer"));
    // paintEvent covers every pixel with black before drawing, so Qt need not erase the window
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kWidth, kHeight);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(0, 0, kWidth, kHeight);
    Image1->setPixmap(updatePicture);
    Image1->hide();

    Timer1.setTimerType(Qt::PreciseTimer);
    Timer1.setSingleShot(true);
    Timer1.setInterval(Relayer::Timer1Interval);
    Timer2.setTimerType(Qt::PreciseTimer);
    Timer2.setSingleShot(true);
    Timer2.setInterval(Relayer::JobDelay);
    connect(&Timer1, &QTimer::timeout, this, &frmRelayer::Timer1_Timer);
    connect(&Timer2, &QTimer::timeout, this, &frmRelayer::Timer2_Timer);
}

void frmRelayer::Form_Load()
{
    if (const QScreen *s = screen())
        move(s->geometry().center() - rect().center());

    const Relayer::Start start = m_relayer.Form_Load();
    if (start.jobDelay == 0) {
        Timer1.start();
        show();
        return;
    }
    switch (start.look) {
    case Relayer::Look::Update:
        // With the background cleared, only black lies under Image1, and showsBackground() turns
        // false.
        m_background = QPixmap();
        Image1->show();
        show();
        break;
    case Relayer::Look::Maximised:
        // Without a window manager nothing else would make the window fill the screen.
        if (const QScreen *s = screen())
            setGeometry(s->availableGeometry());
        showMaximized();
        break;
    case Relayer::Look::Plain:
        show();
        break;
    }
    Timer2.setInterval(start.jobDelay);
    Timer2.start();
}

void frmRelayer::Timer2_Timer()
{
    Timer2.stop();
    setVisible(true);
    m_relayer.runJob();
    Timer1.start();
}

void frmRelayer::Timer1_Timer()
{
    Timer1.stop();
    close();
}

void frmRelayer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // When maximised, the 500 x 500 picture covers only the top-left corner and the rest stays
    // black.
    p.fillRect(rect(), Qt::black);
    if (!m_background.isNull())
        p.drawPixmap(0, 0, m_background);
}

void frmRelayer::closeEvent(QCloseEvent *event)
{
    event->accept();
    Q_EMIT finished();
}
