// KestrelHost: how a program hosts a Kestrel control.
//
// It loads libKestrel.so by path, gets the factory of "Kestrel.PoundLabel3DX" from
// DllGetClassObject, creates the label in its window, keeps the label's values in a
// property store saved to a file, and sets Caption, Postion and PndOn.
//
//   KestrelHost [--library FILE] [--store FILE] [--caption TEXT] [--postion N] [--pound]
//               [--batch]
//
// Without --batch the window stays open: "Pound" makes the label pound, closing the
// window saves its values. With --batch it applies the options, waits for a pound to
// end, saves, prints what it did and exits.

#include "Kestrel.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextStream>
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Hosts a Kestrel PoundLabel3DX."));
    parser.addHelpOption();
    const QCommandLineOption libraryOption(
        QStringLiteral("library"), QStringLiteral("The library to load."), QStringLiteral("file"),
        app.applicationDirPath() + QStringLiteral("/libKestrel.so"));
    const QCommandLineOption storeOption(
        QStringLiteral("store"), QStringLiteral("The file that keeps the label's values."),
        QStringLiteral("file"),
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
            QStringLiteral("/Trayline/KestrelHost.store"));
    const QCommandLineOption captionOption(QStringLiteral("caption"),
                                           QStringLiteral("Sets Caption."), QStringLiteral("text"));
    const QCommandLineOption postionOption(QStringLiteral("postion"),
                                           QStringLiteral("Sets Postion."), QStringLiteral("n"));
    const QCommandLineOption poundOption(QStringLiteral("pound"),
                                         QStringLiteral("Sets PndOn to SwitchOn."));
    const QCommandLineOption batchOption(QStringLiteral("batch"),
                                         QStringLiteral("Run without waiting for the user."));
    parser.addOptions(
        {libraryOption, storeOption, captionOption, postionOption, poundOption, batchOption});
    parser.process(app);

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
        getClassObject("Kestrel.PoundLabel3DX", &factory) != Kestrel::Result::Ok) {
        out() << "Kestrel.PoundLabel3DX is not available" << Qt::endl;
        return 3;
    }

    // 2. The host's window, the label's site and its property store.
    QWidget window;
    window.setWindowTitle(QStringLiteral("Kestrel host"));
    Kestrel::BasicSite site;
    site.name = QStringLiteral("Pndlbl3DX1");
    site.font = window.font();
    bool changed = false;
    site.onPropertyChanged = [&](const QString &) { changed = true; };
    site.onEvent = [](qint32 id, const QString &name, const QVariantList &) {
        out() << "event " << id << ' ' << name << Qt::endl;
    };

    // 3. Create the instance: re-create it from the saved values, or place a new one.
    Kestrel::Control *label = factory->CreateInstance(&site);
    if (!label) {
        out() << "cannot create the label" << Qt::endl;
        return 4;
    }
    const QString storeFile = parser.value(storeOption);
    Kestrel::PropertyStore store;
    if (loadStore(storeFile, store)) {
        label->ReadProperties(store);
        out() << "loaded " << store.names().join(QStringLiteral(", ")) << Qt::endl;
    } else {
        label->InitProperties();
        out() << "new instance" << Qt::endl;
    }

    auto *caption = new QLineEdit(&window);
    auto *postion = new QSpinBox(&window);
    postion->setRange(-1, 9);
    auto *pound = new QPushButton(QStringLiteral("Pound"), &window);
    auto *about = new QPushButton(QStringLiteral("About"), &window);
    auto *layout = new QVBoxLayout(&window);
    label->widget()->setFixedSize(4305 / 15, 840 / 15);
    layout->addWidget(label->widget());
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Caption"), &window));
    row->addWidget(caption, 1);
    row->addWidget(new QLabel(QStringLiteral("Postion"), &window));
    row->addWidget(postion);
    row->addWidget(pound);
    row->addWidget(about);
    layout->addLayout(row);

    // 4. Properties by name (or by id: label->setProperty(label->memberId("Caption"), ...)).
    caption->setText(Kestrel::propertyByName(*label, QStringLiteral("Caption")).value.toString());
    postion->setValue(Kestrel::propertyByName(*label, QStringLiteral("Postion")).value.toInt());
    QObject::connect(caption, &QLineEdit::textEdited, [&](const QString &text) {
        Kestrel::setPropertyByName(*label, QStringLiteral("Caption"), text);
    });
    QObject::connect(postion, &QSpinBox::valueChanged, [&](int value) {
        Kestrel::setPropertyByName(*label, QStringLiteral("Postion"), value);
    });
    // Methods by id: ShowAbout has the standard id -552 in every control.
    QObject::connect(about, &QPushButton::clicked, [&] { label->call(Kestrel::MemberShowAbout); });
    QObject::connect(pound, &QPushButton::clicked, [&] {
        Kestrel::setPropertyByName(*label, QStringLiteral("PndOn"),
                                   int(Kestrel::T_switch::SwitchOn));
    });

    if (parser.isSet(captionOption)) {
        caption->setText(parser.value(captionOption));
        Kestrel::setPropertyByName(*label, QStringLiteral("Caption"), caption->text());
    }
    if (parser.isSet(postionOption))
        postion->setValue(parser.value(postionOption).toInt());
    if (parser.isSet(poundOption))
        pound->click();

    window.show();
    int result = 0;
    if (parser.isSet(batchOption)) {
        // Let a pound run out (it sets PndOn back to 0 by itself).
        QElapsedTimer clock;
        clock.start();
        while (Kestrel::propertyByName(*label, QStringLiteral("PndOn")).value.toInt() != 0 &&
               clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        out() << "pound " << (clock.elapsed() >= 20000 ? "did not end" : "ended") << Qt::endl;
    } else {
        result = app.exec();
    }

    // 5. Save the values into the store, then destroy the instance.
    for (const char *name : {"Caption", "Postion", "PndOn", "ForeColor"})
        out() << name << '='
              << Kestrel::propertyByName(*label, QLatin1String(name)).value.toString() << Qt::endl;
    store.clear();
    label->WriteProperties(store);
    if (!saveStore(storeFile, store)) {
        out() << "cannot save " << storeFile << Qt::endl;
        result = 5;
    }
    out() << "saved " << store.names().join(QStringLiteral(", ")) << (changed ? " (changed)" : "")
          << Qt::endl;
    label->Release();
    out() << "DllCanUnloadNow=" << canUnloadNow() << Qt::endl;
    return result;
}
