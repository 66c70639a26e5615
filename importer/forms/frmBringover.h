#pragma once

#include "BringoverCore.h"
#include "BringoverRules.h"
#include "ShelledRun.h"
#include "Twips.h"

#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QWidget>

#include <algorithm>
#include <functional>

class HelpViewer;
class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;

namespace Bringover {

// What the importer window works with besides the importer's core; main() wires the
// real things, tests the fakes.
struct WindowContext
{
    HelpViewer &help;
    ImporterHelp &helpFile;        // HelpSetHelp, shared with the importer's other windows
    IntegrityCheckSeam &integrity; // "Run Integrity Checker", "/pt", "/pta"
    std::function<void()> showIntegrityOptions; // "___Set Integrity Options" (frmIntegopt)
};

// A file list: the regular files of one folder matching a pattern, sorted ignoring
// case. A right click keeps the selection; the Menu key and Shift+F10 ask for the
// pop-up menu at the focused entry.
class FileListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit FileListBox(QWidget *parent = nullptr);

    void setPath(const QString &folder) { m_folder = folder; }
    void setPattern(const QString &pattern) { m_pattern = pattern; }
    QString path() const { return m_folder; }
    QString pattern() const { return m_pattern; }
    void Refresh();
    QStringList selectedNames() const; // in list order
    int selectedCount() const;

Q_SIGNALS:
    // The pop-up menu is asked for at this point of the screen.
    void menuRequested(const QPoint &globalPos, bool fromKeyboard);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QString m_folder;
    QString m_pattern;
};

// The percentage bar of a batch (picProg, ZProgBar): the percent text, inverted under
// the filled part.
class ProgressBox : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    void setScaleWidth(int scale) { m_scale = std::max(1, scale); }
    int scaleWidth() const { return m_scale; }
    void ShowPercentProgress(int value);
    void showText(const QString &text);
    // A bar without text, filled up to done of total.
    void showFraction(qint64 done, qint64 total);
    void clear();
    QString text() const { return m_text; }
    int value() const { return m_value; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_scale = 1;
    int m_value = 0;
    QString m_text;
    bool m_percent = false;
};

// The program icon: reports which button was released over it, with the modifiers.
class IconLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, const QPoint &globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The icons 101 to 110 of the program (drawn: a jewel case with a disc, one colour
// and one number of notches per icon); any other id gives icon 101.
QImage iconPicture(int resourceId);
QIcon programIcon(int resourceId);

} // namespace Bringover

// The importer's main window ("Import Trayline Projects"): the controls of the
// importer's core, which holds the state and does the work.
class frmBringover : public QWidget, public BringoverView
{
    Q_OBJECT
public:
    frmBringover(BringoverCore &core, Bringover::WindowContext context, QWidget *parent = nullptr);
    ~frmBringover() override;

    // The start-up of the window up to showing it. False when another instance runs:
    // the program then ends at once, silently.
    bool startUp(bool anotherInstanceRunning);
    // After the window is shown: a non-empty command line is a shelled run, which ends
    // by closing the window 700 ms after it finished.
    void runCommandLine(const QString &commandLine);
    // Start-up, the window shown, then the command line.
    void Form_Load(const QString &commandLine);

    // The window is 7635 x 4545 twips (509 x 303 pixels).
    static constexpr int WidthTwips = 7635, HeightTwips = 4545, TwipsPerPixel = Twips::PerPixel;

    BringoverCore &core() { return m_core; }
    bool namedProjectsShown() const;
    int iconChoice() const { return m_icon; }
    // The selection of the Import folder list, taken now.
    ListSelection selection() const;
    // The pop-up menu's entries enabled as for a right click on the Import folder list.
    void updateFileMenu();
    QPoint fileMenuPos() const { return m_lastMenuPos; }

    // The controls, by their given names.
    Bringover::FileListBox *File1 = nullptr; // the Import folder list
    Bringover::FileListBox *File2 = nullptr; // the destination list
    Bringover::FileListBox *File3 = nullptr; // files extracted from archives (off-screen)
    QListWidget *List1 = nullptr;            // the list report
    QFrame *Frame1 = nullptr;
    Bringover::IconLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *cmdConvertSingleAll[1] = {};
    Bringover::ProgressBox *picProg = nullptr;
    Bringover::ProgressBox *ZProgBar = nullptr;
    QLineEdit *txt[29] = {};
    QTimer *tmrUnLo = nullptr;

    QMenu *mnuFile = nullptr;
    QAction *mnuConvert = nullptr;
    QAction *mnuRename = nullptr;
    QAction *mnuShowNamedP = nullptr;
    QAction *mnuCasOrTmp[18] = {}; // 1-3 kinds, 5 auto save, 7/8 list report, 10 delete
                                   // zipped, 12 delete, 14/15 integrity, 17 sounds
    QMenu *mnuFC = nullptr;
    QAction *mnuCI[11] = {}; // 1 to 10

    // Frame1's width in twips.
    int frameWidthTwips() const { return Frame1->width() * TwipsPerPixel; }

    // BringoverView
    void kindApplied(const ImporterKinds::KindRow &row) override;
    void kindChosen(int projectKind) override;
    void reportChanged() override;
    void batchStarted() override;
    void batchEnded() override;
    void showPercentProgress(int value, int scaleWidth, const QString &text) override;
    void clearProgress() override;
    void setBusy(bool on) override;
    void setStatusTexts(const QString &label4, const QString &label2) override;
    void setConvertButtonVisible(bool visible) override;
    void showProgressText(const QString &text) override;
    void showZipProgress(bool shown) override;
    void zipProgress(qint64 done, qint64 total) override;
    void integrityCheckRunning(bool running) override;

Q_SIGNALS:
    // The window has closed (settings saved, closing sound played).
    void closed();

public Q_SLOTS:
    void ConvertSelected();
    void RenameSelected();
    void DeleteSelected();
    void mnuCasOrTmp_Click(int index);
    void mnuShowNamedP_Click();
    void mnuCI_Click(int n);
    void showAbout();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void buildControls();
    void buildMenus();
    void openFileMenu(const QPoint &globalPos, bool fromKeyboard);
    void Image1_Released(Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
                         const QPoint &globalPos);
    void applyNamedLayout(const Bringover::NamedLayout &layout);
    void setLabel2(const QString &text);
    void refreshLabel2AfterMenu();
    void showIcon(int n);
    void refreshLists();
    bool busy() const { return m_core.batchRunning() || m_checking; }
    void closeIfAsked();

    BringoverCore &m_core;
    Bringover::WindowContext m_ctx;
    bool m_started = false;
    bool m_checking = false; // the integrity check runs
    int m_checkDepth = 0;    // integrityCheckRunning(true) calls not yet ended
    QString m_savedLabel2, m_savedLabel4;
    QFont m_savedLabel2Font, m_savedLabel4Font;
    bool m_closeAfterBatch = false;
    bool m_pointerSet = false;
    int m_icon = 1;
    QPoint m_lastMenuPos;
};
