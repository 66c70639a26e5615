// The baseline of the start-up bench: a minimal Qt window program of the editor's size,
// from its start to its first painted window. Started by bench_startup.
#include "StartupProbe.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(9105 / 15, 5715 / 15);
    window.setWindowTitle(QStringLiteral("Minimal"));
    FirstPaintProbe probe(&window);
    window.show();
    return app.exec();
}
