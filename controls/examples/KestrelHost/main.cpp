// KestrelHost: how a program hosts a Kestrel control.
//
// It loads libKestrel.so by path, gets the factory of a control by its programmatic
// identifier from DllGetClassObject, creates the control in its window as a finished
// program (run mode) or as a design surface (design mode) would, keeps the control's
// values in a property store saved to a file, and lets the user try the control.
//
//   KestrelHost [--library FILE] [--class PROGID] [--mode run|design] [--store FILE]
//               [--batch]
//     Kestrel.PoundLabel3DX (the default): [--caption TEXT] [--postion N] [--pound]
//     Kestrel.ByteRateTransferX:           [--bytes N]...
//     Kestrel.VerstatsX:                   [--file FILE]... [--kill]
//
// Without --batch the window stays open: "Pound" makes the label pound, "BytestoMBPM"
// hands the meter a byte count (or "Simulate" one a period), "DisplayVersions" shows a
// version statistics file in the list; closing the window saves the values. With
// --batch it applies the options (and lets a pound end), saves, prints what it did and
// exits. Events are printed as "event ID NAME ARGUMENTS".
//
// Exit status: 0 done, 1 an unknown option, 2 the library cannot be loaded, 3 no such
// class in it, 4 the control cannot be created, 5 its values cannot be saved, 6 a --mode
// other than run or design (letter case ignored; the usage goes to standard error).

#include "Kestrel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace {

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

bool loadStore(const QString &file, Kestrel::PropertyStore &store)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && store.load(f.readAll());
}

bool saveStore(const QString &file, const Kestrel::PropertyStore &store)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    return f.open(QIODevice::WriteOnly) && f.write(store.save()) >= 0 && f.commit();
}

QString argumentsText(const QVariantList &arguments)
{
    QStringList texts;
    for (const QVariant &a : arguments)
        texts << a.toString();
    return texts.join(QLatin1Char(' '));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Hosts a Kestrel control."));
    parser.addHelpOption();
    const QCommandLineOption libraryOption(
        QStringLiteral("library"), QStringLiteral("The library to load."), QStringLiteral("file"),
        app.applicationDirPath() + QStringLiteral("/libKestrel.so"));
    const QCommandLineOption classOption(
        QStringLiteral("class"),
        QStringLiteral("The control's programmatic identifier: Kestrel.PoundLabel3DX, "
                       "Kestrel.ByteRateTransferX or Kestrel.VerstatsX."),
        QStringLiteral("progid"), QStringLiteral("Kestrel.PoundLabel3DX"));
    const QCommandLineOption modeOption(
        QStringLiteral("mode"),
        QStringLiteral("run (a finished program) or design (a design surface)."),
        QStringLiteral("mode"), QStringLiteral("run"));
    const QCommandLineOption storeOption(
        QStringLiteral("store"), QStringLiteral("The file that keeps the control's values."),
        QStringLiteral("file"));
    const QCommandLineOption captionOption(QStringLiteral("caption"),
                                           QStringLiteral("Sets Caption."), QStringLiteral("text"));
    const QCommandLineOption postionOption(QStringLiteral("postion"),
                                           QStringLiteral("Sets Postion."), QStringLiteral("n"));
    const QCommandLineOption poundOption(QStringLiteral("pound"),
                                         QStringLiteral("Sets PndOn to SwitchOn."));
    const QCommandLineOption bytesOption(
        QStringLiteral("bytes"),
        QStringLiteral("Hands the meter a byte count with BytestoMBPM (repeatable)."),
        QStringLiteral("n"));
    const QCommandLineOption fileOption(
        QStringLiteral("file"),
        QStringLiteral("Shows a version statistics file with DisplayVersions (repeatable)."),
        QStringLiteral("file"));
    const QCommandLineOption killOption(QStringLiteral("kill"),
                                        QStringLiteral("Sets KillFileOnUnload."));
    const QCommandLineOption batchOption(QStringLiteral("batch"),
                                         QStringLiteral("Run without waiting for the user."));
    parser.addOptions({libraryOption, classOption, modeOption, storeOption, captionOption,
                       postionOption, poundOption, bytesOption, fileOption, killOption,
                       batchOption});
    parser.process(app);
    const QString progId = parser.value(classOption);
    const QString mode = parser.value(modeOption);
    const bool runMode = mode.compare(QLatin1String("run"), Qt::CaseInsensitive) == 0;
    if (!runMode && mode.compare(QLatin1String("design"), Qt::CaseInsensitive) != 0) {
        QTextStream err(stderr);
        err << "KestrelHost: --mode is run or design, not \"" << mode << "\"\n\n"
            << parser.helpText();
        return 6;
    }
    const QString className = progId.section(QLatin1Char('.'), 1);

    // 1. Load the library and get the factory by programmatic identifier.
    QLibrary library(parser.value(libraryOption));
    if (!library.load()) {
        out() << "cannot load " << library.fileName() << ": " << library.errorString() << Qt::endl;
        return 2;
    }
    const auto getClassObject =
        reinterpret_cast<Kestrel::DllGetClassObjectFunction>(library.resolve("DllGetClassObject"));
    const auto canUnloadNow =
        reinterpret_cast<Kestrel::DllCanUnloadNowFunction>(library.resolve("DllCanUnloadNow"));
    Kestrel::ClassFactory *factory = nullptr;
    if (!getClassObject || !canUnloadNow ||
        getClassObject(progId.toUtf8().constData(), &factory) != Kestrel::Result::Ok) {
        out() << progId << " is not available" << Qt::endl;
        return 3;
    }
    const bool isLabel = factory->progId() == QLatin1String("Kestrel.PoundLabel3DX");
    const bool isMeter = factory->progId() == QLatin1String("Kestrel.ByteRateTransferX");
    const bool isList = factory->progId() == QLatin1String("Kestrel.VerstatsX");

    // 2. The host's window, the control's site and its property store.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrel host - %1 (%2 mode)")
                              .arg(factory->progId(), runMode ? "run" : "design"));
    Kestrel::BasicSite site;
    site.name = isLabel ? QStringLiteral("Pndlbl3DX1") : className + QLatin1Char('1');
    site.font = window.font();
    site.runMode = runMode;
    bool changed = false;
    site.onPropertyChanged = [&](const QString &) { changed = true; };
    const bool batch = parser.isSet(batchOption);
    site.onEvent = [batch](qint32 id, const QString &name, const QVariantList &arguments) {
        // The bar's repaints are many; a person watching the window does not need them.
        if (batch && name == QLatin1String("Paint"))
            return;
        out() << "event " << id << ' ' << name;
        if (!arguments.isEmpty())
            out() << ' ' << argumentsText(arguments);
        out() << Qt::endl;
    };

    // 3. Create the instance: re-create it from the saved values, or place a new one.
    Kestrel::Control *control = factory->CreateInstance(&site);
    if (!control) {
        out() << "cannot create the control" << Qt::endl;
        return 4;
    }
    QString storeFile = parser.value(storeOption);
    if (storeFile.isEmpty())
        storeFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                    (isLabel ? QStringLiteral("/Trayline/KestrelHost.store")
                             : QStringLiteral("/Trayline/KestrelHost.%1.store").arg(className));
    Kestrel::PropertyStore store;
    if (loadStore(storeFile, store)) {
        control->ReadProperties(store);
        out() << "loaded " << store.names().join(QStringLiteral(", ")) << Qt::endl;
    } else {
        control->InitProperties();
        out() << "new instance" << Qt::endl;
    }

    auto *layout = new QVBoxLayout(&window);
    layout->addWidget(control->widget());
    auto *row = new QHBoxLayout;
    layout->addLayout(row);
    auto *about = new QPushButton(QStringLiteral("About"), &window);
    // Methods by id: ShowAbout has the standard id -552 in every control.
    QObject::connect(about, &QPushButton::clicked,
                     [&] { control->call(Kestrel::MemberShowAbout); });
    QStringList printed; // the properties printed at the end

    if (isLabel) {
        auto *caption = new QLineEdit(&window);
        auto *postion = new QSpinBox(&window);
        postion->setRange(-1, 9);
        auto *pound = new QPushButton(QStringLiteral("Pound"), &window);
        control->widget()->setFixedSize(4305 / 15, 840 / 15);
        row->addWidget(new QLabel(QStringLiteral("Caption"), &window));
        row->addWidget(caption, 1);
        row->addWidget(new QLabel(QStringLiteral("Postion"), &window));
        row->addWidget(postion);
        row->addWidget(pound);

        // 4. Properties by name (or by id: control->setProperty(control->memberId(...))).
        caption->setText(
            Kestrel::propertyByName(*control, QStringLiteral("Caption")).value.toString());
        postion->setValue(
            Kestrel::propertyByName(*control, QStringLiteral("Postion")).value.toInt());
        QObject::connect(caption, &QLineEdit::textEdited, [&](const QString &text) {
            Kestrel::setPropertyByName(*control, QStringLiteral("Caption"), text);
        });
        QObject::connect(postion, &QSpinBox::valueChanged, [&](int value) {
            Kestrel::setPropertyByName(*control, QStringLiteral("Postion"), value);
        });
        QObject::connect(pound, &QPushButton::clicked, [&] {
            Kestrel::setPropertyByName(*control, QStringLiteral("PndOn"),
                                       int(Kestrel::T_switch::SwitchOn));
        });
        if (parser.isSet(captionOption)) {
            caption->setText(parser.value(captionOption));
            Kestrel::setPropertyByName(*control, QStringLiteral("Caption"), caption->text());
        }
        if (parser.isSet(postionOption))
            postion->setValue(parser.value(postionOption).toInt());
        if (parser.isSet(poundOption))
            pound->click();
        printed = {"Caption", "Postion", "PndOn", "ForeColor"};
    } else if (isMeter) {
        // The host counts the bytes of one accumulation period and hands them over.
        auto *bytes = new QDoubleSpinBox(&window);
        bytes->setRange(-1e12, 1e15);
        bytes->setDecimals(0);
        bytes->setValue(1000020);
        auto *give = new QPushButton(QStringLiteral("BytestoMBPM"), &window);
        auto *simulate = new QPushButton(QStringLiteral("Simulate"), &window);
        simulate->setCheckable(true);
        row->addWidget(new QLabel(QStringLiteral("Bytes"), &window));
        row->addWidget(bytes, 1);
        row->addWidget(give);
        row->addWidget(simulate);
        const auto hand = [&](double count) {
            const Kestrel::CallResult r =
                Kestrel::callByName(*control, QStringLiteral("BytestoMBPM"), {count});
            if (!r.ok())
                out() << "BytestoMBPM: error " << r.error << ' ' << r.description << Qt::endl;
        };
        QObject::connect(give, &QPushButton::clicked, [&] { hand(bytes->value()); });
        // A made-up transfer: a new count every period (BarTimerRate is design-time-only,
        // so a run-mode host assumes its own one second).
        auto *period = new QTimer(&window);
        QObject::connect(period, &QTimer::timeout,
                         [&] { hand(QRandomGenerator::global()->bounded(5e6) + 5e5); });
        QObject::connect(simulate, &QPushButton::toggled, [period](bool on) {
            if (on)
                period->start(1000);
            else
                period->stop();
        });
        for (const QString &n : parser.values(bytesOption))
            hand(n.toDouble());
        printed = {"Caption", "Enabled", "BarTextPostion", "BarTextStyle", "BarTimerRate"};
    } else if (isList) {
        auto *path = new QLineEdit(&window);
        auto *browse = new QPushButton(QStringLiteral("..."), &window);
        auto *show = new QPushButton(QStringLiteral("DisplayVersions"), &window);
        row->addWidget(new QLabel(QStringLiteral("File"), &window));
        row->addWidget(path, 1);
        row->addWidget(browse);
        row->addWidget(show);
        const auto display = [&](const QString &file) {
            const Kestrel::CallResult r =
                Kestrel::callByName(*control, QStringLiteral("DisplayVersions"), {file});
            out() << "DisplayVersions=" << (r.ok() ? r.value.toString() : r.description)
                  << Qt::endl;
        };
        QObject::connect(browse, &QPushButton::clicked, [&] {
            const QString f = QFileDialog::getOpenFileName(&window);
            if (!f.isEmpty())
                path->setText(f);
        });
        QObject::connect(show, &QPushButton::clicked, [&] { display(path->text()); });
        if (parser.isSet(killOption)) {
            const Kestrel::CallResult r =
                Kestrel::setPropertyByName(*control, QStringLiteral("KillFileOnUnload"), true);
            if (!r.ok())
                out() << "KillFileOnUnload: error " << r.error << ' ' << r.description << Qt::endl;
        }
        for (const QString &f : parser.values(fileOption))
            display(f);
        printed = {"GridLines", "KillFileOnUnload"};
    }
    row->addWidget(about);

    window.show();
    int result = 0;
    if (batch) {
        // Let a pound run out (it sets PndOn back to 0 by itself).
        QElapsedTimer clock;
        clock.start();
        while (isLabel &&
               Kestrel::propertyByName(*control, QStringLiteral("PndOn")).value.toInt() != 0 &&
               clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        if (isLabel)
            out() << "pound " << (clock.elapsed() >= 20000 ? "did not end" : "ended") << Qt::endl;
        QCoreApplication::processEvents();
    } else {
        result = app.exec();
    }

    // 5. What the control shows, its values, saved into the store; then destroy it.
    for (const QString &name : printed) {
        const Kestrel::CallResult r = Kestrel::propertyByName(*control, name);
        out() << name << '='
              << (r.ok() ? r.value.toString() : QStringLiteral("error %1").arg(r.error))
              << Qt::endl;
    }
    if (isMeter) {
        // The parts are Qt widgets with the parts' names: a host may look at them.
        QWidget *w = control->widget();
        if (auto *rate = w->findChild<QLabel *>(QStringLiteral("lblPrecise")))
            out() << "rate text=" << rate->text() << Qt::endl;
        QStringList scale;
        for (int i = 0; i < 7; ++i)
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblSC%1").arg(i)))
                scale << l->text();
        out() << "scale=" << scale.join(QLatin1Char(' ')) << Qt::endl;
    }
    if (isList) {
        if (auto *list =
                control->widget()->findChild<QAbstractItemView *>(QStringLiteral("LVStat"))) {
            const QAbstractItemModel *m = list->model();
            out() << "rows=" << m->rowCount() << Qt::endl;
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                out() << "row " << cells.join(QStringLiteral(" | ")) << Qt::endl;
            }
        }
    }
    store.clear();
    control->WriteProperties(store);
    if (!saveStore(storeFile, store)) {
        out() << "cannot save " << storeFile << Qt::endl;
        result = 5;
    }
    out() << "saved " << store.names().join(QStringLiteral(", ")) << (changed ? " (changed)" : "")
          << Qt::endl;
    control->Release();
    out() << "DllCanUnloadNow=" << canUnloadNow() << Qt::endl;
    return result;
}
