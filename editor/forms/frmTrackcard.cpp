#include "frmTrackcard.h"

#include "CHelp.h"
#include "StartupRules.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

namespace {
constexpr int px(int twips)
{
    return twips / frmTrackcard::TwipsPerPixel;
}

// The busy pointer while a command works.
struct BusyPointer
{
    BusyPointer() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyPointer() { QGuiApplication::restoreOverrideCursor(); }
};
} // namespace

frmTrackcard::frmTrackcard(TrackcardContext context, QWidget *parent)
    : QWidget(parent), m_ctx(context)
{
    setObjectName(QStringLiteral("frmTrackcard"));
    setWindowTitle(QStringLiteral("Cardwright"));
    setFixedSize(px(WidthTwips), px(HeightTwips));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint);

    // Half-size card preview.
    picScalPre = new QLabel(this);
    picScalPre->setObjectName(QStringLiteral("picScalPre"));
    picScalPre->setGeometry(0, 0, px(3450), px(6900));
    picScalPre->setAutoFillBackground(true);
    picScalPre->setStyleSheet(QStringLiteral("background: white; border: 1px solid gray;"));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List1->setGeometry(px(3795), px(2430), px(4560), px(2400));

    const char *captions[] = {"Print", "Open", "Save-As", "New", "Edit"};
    for (int i = 0; i < 5; ++i) {
        WLcmdPrint[i] = new QPushButton(QString::fromLatin1(captions[i]), this);
        WLcmdPrint[i]->setObjectName(QStringLiteral("WLcmdPrint%1").arg(i));
        WLcmdPrint[i]->setGeometry(px(3795 + i * 1050), px(5250), px(1000), px(360));
        connect(WLcmdPrint[i], &QPushButton::clicked, this, [this, i] { WLcmdPrint_Click(i); });
    }
    WLcmdPrint[0]->setEnabled(false); // printing comes with the card layout
    WLcmdPrint[4]->setEnabled(false);

    m_commands = new DocumentCommands(
        m_document, EditorEnvironment{m_ctx.folder, m_ctx.prompter, m_ctx.dialogs, m_ctx.sounds}, this);
    connect(&m_document, &EditorDocument::fieldsChanged, this, &frmTrackcard::showDocument);
    connect(m_commands, &DocumentCommands::documentCleared, this,
            [this] { WLcmdPrint[4]->setEnabled(false); });

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmTrackcard::~frmTrackcard() = default;

bool frmTrackcard::startUp(bool anotherInstanceRunning)
{
    if (!passStartupRules(m_ctx.folder, anotherInstanceRunning, m_ctx.prompter)) {
        hide();
        QTimer::singleShot(100, this, &QWidget::close);
        return false;
    }
    m_started = true;
    doAll_subfilesexit(m_ctx.folder);
    const QString dfHlpF = m_ctx.settings.GetSuiteSetting(
        QStringLiteral("CColors"), QStringLiteral("dfHlpF"), m_ctx.folder.entry(QStringLiteral("TLHelp.chm")));
    m_popupHelpFile = HelpFolder(dfHlpF) + QStringLiteral("TLHIm.chm::/CWpops.txt");
    showDocument();
    return true;
}

void frmTrackcard::showDocument()
{
    const TableListDocument &doc = m_document.fields();
    List1->clear();
    List1->addItems(doc.items);
}

void frmTrackcard::WLcmdPrint_Click(int index)
{
    BusyPointer busy;
    switch (index) {
    case 1:
        m_commands->OpenDocument();
        break;
    case 2:
        m_commands->SaveDocument(m_document.DocumentPath());
        break;
    case 3:
        m_commands->NewDocument();
        break;
    default:
        break;
    }
}

void frmTrackcard::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1) {
        const QString dfHlpF = m_ctx.settings.GetSuiteSetting(
            QStringLiteral("CColors"), QStringLiteral("dfHlpF"), m_ctx.folder.entry(QStringLiteral("TLHelp.chm")));
        CHelp(m_ctx.help).ShowHTMLHlp(winId(), HelpFolder(dfHlpF) + QStringLiteral("TLHIm.chm"),
                                      QStringLiteral("CWPANE"), 21034, 0);
        return;
    }
    QWidget::keyReleaseEvent(event);
}

void frmTrackcard::closeEvent(QCloseEvent *event)
{
    if (m_started && !m_commands->closeCheck(event->spontaneous())) {
        event->ignore();
        return;
    }
    if (m_started)
        m_ctx.sounds.PlayEventSound(QStringLiteral("ASounds\\closesec.wav"), true);
    List1->clear();
    picScalPre->clear();
    event->accept();
    Q_EMIT closed();
}
