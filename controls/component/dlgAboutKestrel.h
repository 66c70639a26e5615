#pragma once

#include <QDialog>
#include <QPixmap>

// The library's about box: "About Kestrel", the library's icon, its name and version.
// No buttons; closing the window ends it.
class dlgAboutKestrel : public QDialog
{
    Q_OBJECT

public:
    explicit dlgAboutKestrel(QWidget *parent = nullptr);

    // Builds a fresh dialog, shows it modally and unloads it when the user closes it.
    static void showModal(QWidget *parent);

    // The library's icon, 32 x 32 in 16 colours.
    static QPixmap libraryIcon();
    static QString libraryName() { return QStringLiteral("Kestrel"); }
    static QString libraryVersion() { return QStringLiteral("1.0"); }
};
