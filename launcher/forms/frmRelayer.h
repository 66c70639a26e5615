#pragma once

#include "Relayer.h"

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class QLabel;

// The update launcher's one window: borderless, no taskbar entry, 480 x 100 pixels
// (7200 x 1500 twips) centred on the screen, black, with a 500 x 500 background picture
// drawn from its top-left corner. It holds Image1 (the "update" picture) and two timers:
// Timer2 runs the job, Timer1 ends the program.
class frmRelayer : public QWidget
{
    Q_OBJECT
public:
    frmRelayer(Relayer &relayer, QPixmap background, QPixmap updatePicture,
               QWidget *parent = nullptr);

    // Loads the window (the rules of Relayer::Form_Load) and shows it.
    void Form_Load();

    QLabel *Image1 = nullptr;
    QTimer Timer1; // ends the program
    QTimer Timer2; // runs the job

    bool showsBackground() const { return !m_background.isNull(); }

Q_SIGNALS:
    void finished(); // the window closed; the program ends

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void Timer1_Timer();
    void Timer2_Timer();

    Relayer &m_relayer;
    QPixmap m_background;
};
