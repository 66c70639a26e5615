#include "frmBringover.h"

#include "ImporterStrings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

frmBringover::frmBringover(BringoverCore &core, QWidget *parent) : QWidget(parent), m_core(core)
{
    setObjectName(QStringLiteral("frmBringover"));
    setWindowTitle(ImporterKinds::mainCaption());
    setFixedSize(509, 303);
    auto *layout = new QVBoxLayout(this);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label4 = new QLabel(ImporterStrings::text(128).value_or(QString()), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    picProg = new QProgressBar(this);
    picProg->setObjectName(QStringLiteral("picProg"));
    picProg->hide();
    cmdConvertSingleAll = new QPushButton(QStringLiteral("Convert"), this);
    cmdConvertSingleAll->setObjectName(QStringLiteral("cmdConvertSingleAll"));
    cmdConvertSingleAll->setAccessibleName(QStringLiteral("Convert"));
    QFont bold = cmdConvertSingleAll->font();
    bold.setBold(true);
    cmdConvertSingleAll->setFont(bold);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setUniformItemSizes(true); // a long report must not slow every added line
    layout->addWidget(Label2);
    layout->addWidget(Label4);
    layout->addWidget(picProg);
    layout->addWidget(cmdConvertSingleAll);
    layout->addWidget(List1, 1);
    connect(cmdConvertSingleAll, &QPushButton::clicked, this,
            [this] { m_core.ConvertSelected(m_core.selectAll()); });
    tmrUnLo.setInterval(700);
    tmrUnLo.setSingleShot(true);
    connect(&tmrUnLo, &QTimer::timeout, this, [this] {
        tmrUnLo.stop();
        close();
    });
    m_core.setView(this);
}

frmBringover::~frmBringover()
{
    m_core.setView(nullptr);
}

void frmBringover::Form_Load(const QString &commandLine, IntegrityCheckSeam &integrity)
{
    m_core.Form_Load();
    Label2->setText(m_core.KindText(136));
    show();
    QCoreApplication::processEvents();
    ShelledRun shelled(m_core, integrity);
    if (shelled.run(commandLine))
        tmrUnLo.start();
}

void frmBringover::kindApplied(const ImporterKinds::KindRow &row)
{
    setWindowTitle(ImporterKinds::windowCaption(row));
}

void frmBringover::reportChanged()
{
    // Lines are only ever added or all cleared: add what the list lacks.
    const QStringList &lines = m_core.listReport();
    List1->setUpdatesEnabled(false);
    if (List1->count() > lines.size())
        List1->clear();
    List1->addItems(lines.mid(List1->count()));
    List1->scrollToBottom();
    List1->setUpdatesEnabled(true);
}

void frmBringover::batchStarted()
{
    cmdConvertSingleAll->setEnabled(false);
    picProg->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void frmBringover::batchEnded()
{
    cmdConvertSingleAll->setEnabled(true);
    picProg->hide();
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmBringover::showPercentProgress(int value, int scaleWidth, const QString &text)
{
    picProg->setRange(0, scaleWidth);
    picProg->setValue(value);
    picProg->setFormat(text);
}

void frmBringover::clearProgress()
{
    picProg->reset();
}

void frmBringover::setBusy(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void frmBringover::setStatusTexts(const QString &label4, const QString &label2)
{
    QFont f = Label4->font();
    f.setBold(true);
    Label4->setFont(f);
    Label2->setFont(f);
    Label4->setText(label4);
    Label2->setText(label2);
}

void frmBringover::setConvertButtonVisible(bool visible)
{
    cmdConvertSingleAll->setVisible(visible);
}

void frmBringover::closeEvent(QCloseEvent *event)
{
    // A batch in progress ends first; the close is tried again afterwards.
    if (m_core.batchRunning()) {
        event->ignore();
        QTimer::singleShot(100, this, &QWidget::close);
        return;
    }
    if (!m_unloaded) {
        m_unloaded = true;
        m_core.Form_Unload();
    }
    event->accept();
}
