#pragma once

#include "BringoverRules.h"
#include "LeftOversCore.h"
#include "Twips.h"
#include "frmBringover.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include <array>
#include <memory>

class HelpViewer;
class QAction;
class QFrame;
class QListWidget;
class QMenu;
class QMovie;
class QPlainTextEdit;

namespace Bringover {

// What the left-over pictures window works with besides the importer's core.
struct LeftOversContext
{
    HelpViewer &help;
    ImporterHelp &helpFile; // HelpSetHelp, shared with the main window
    const Drives::DriveList &drives;
};

// A button that also reports a press of any mouse button but the left one.
class ActionButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;

Q_SIGNALS:
    void otherButtonPressed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

// A picture that reports which mouse button was released over it.
class ReleaseLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void released(Qt::MouseButton button);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The left-over pictures window as the integrity check opens it: created with the main
// window as owner, run modally, and not shown at all when "dorp" says to restore or to
// delete the pictures.
class LeftOversWindow : public LeftOversSeam
{
public:
    explicit LeftOversWindow(LeftOversContext context) : m_ctx(context) {}
    void setOwner(QWidget *owner) { m_owner = owner; }
    void showLeftOvers(BringoverCore &core) override;

private:
    LeftOversContext m_ctx;
    QWidget *m_owner = nullptr;
};

} // namespace Bringover

// The left-over pictures window ("Integrity check file"): the pictures left in Import
// after an integrity check, their preview, restore, save, delete and the search of the
// drives for the projects that name them.
class frmLeftOvers : public QDialog
{
    Q_OBJECT
public:
    frmLeftOvers(BringoverCore &core, Bringover::LeftOversContext context,
                 QWidget *owner = nullptr);
    ~frmLeftOvers() override;

    // The window is 7605 x 4800 twips (507 x 320 pixels).
    static constexpr int WidthTwips = 7605, HeightTwips = 4800, TwipsPerPixel = Twips::PerPixel;

    // When the window loads. With dorp 0 or 1 the pictures are restored or deleted and the
    // window closes at once without being shown: false. With dorp 2 it is to be shown
    // (exec) and waits for the user: true.
    bool Form_Load();

    LeftOversCore &rules() { return m_rules; }
    bool panelShown() const;
    bool closedAfterSearch() const { return m_closed; }

    // The controls, by their given names.
    QLabel *lblDum = nullptr;
    Bringover::FileListBox *File1 = nullptr;
    QLabel *picLO = nullptr;
    Bringover::ActionButton *cmdWTD[5] = {};
    Bringover::ReleaseLabel *Image3 = nullptr;
    QFrame *picSPM = nullptr;
    QLabel *picSPMStatus = nullptr; // the status line of the search panel
    QLabel *picSPMWait = nullptr;   // "Please Wait..." / "Press Esc to Quit"
    QPlainTextEdit *txtRCM = nullptr;
    QLabel *Animation1 = nullptr;
    QListWidget *List1 = nullptr; // project files found (hidden)
    QMenu *mnuDrives = nullptr;
    QAction *mnuDriveSkip[1] = {};
    QAction *mnuDriveSkips[5] = {};

public Q_SLOTS:
    void cmdWTD_Click(int index);
    void restoreAll();
    void File1_Click();
    void SearchDrives();
    void Cancel();
    void RefreshLeftOvers();

public:
    void done(int result) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildControls();
    void setActionsEnabled(bool on);
    bool handleKey(QKeyEvent *event);
    QString selectedName() const;
    void clearPreview();
    void Form_Unload();

    BringoverCore &m_core;
    Bringover::LeftOversContext m_ctx;
    LeftOversCore m_rules;
    std::unique_ptr<QMovie> m_movie;
    bool m_loaded = false;
    bool m_unloaded = false;
    bool m_closeAfterSearch = false;
    bool m_closed = false;
};
