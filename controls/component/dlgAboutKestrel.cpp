/*
 * Builds the library's about box: the icon and a name-and-version label side by side in a
 * fixed-size modal window. libraryIcon registers the embedded resource before loading the image,
 * and showModal creates the dialog, runs it and deletes it.
 */
#include "dlgAboutKestrel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

static void initKestrelResources()
{
    // Registers the "kestrel" resource from the library so the ":/kestrel/" path below can be
    // found.
    Q_INIT_RESOURCE(kestrel);
}

dlgAboutKestrel::dlgAboutKestrel(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("dlgAboutKestrel"));
    setWindowTitle(QStringLiteral("About ") + libraryName());
    setWindowIcon(libraryIcon());
    setModal(true);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setPixmap(libraryIcon());
    icon->setFixedSize(32, 32);
    auto *text = new QLabel(libraryName() + QStringLiteral("\nVersion ") + libraryVersion(), this);
    text->setObjectName(QStringLiteral("lblAbout"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 12, 24, 12);
    layout->setSpacing(16);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    setFixedSize(240, 72); // 3600 x 1080 twips
}

QPixmap dlgAboutKestrel::libraryIcon()
{
    initKestrelResources();
    return QPixmap(QStringLiteral(":/kestrel/Kestrel.png"));
}

void dlgAboutKestrel::showModal(QWidget *parent)
{
    // Parented to the parent's top-level window; the QPointer becomes null if the dialog is
    // destroyed during exec, and deleting null then does nothing.
    QPointer<dlgAboutKestrel> dialog = new dlgAboutKestrel(parent ? parent->window() : nullptr);
    dialog->exec();
    delete dialog.data();
}
