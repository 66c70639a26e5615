#pragma once

#include "CdTrackReader.h"
#include "InstallFolder.h"
#include "SuiteSettings.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>

class HelpViewer;
class HostedPoundLabel;
class QComboBox;
class QLabel;
class QMenu;
class QAction;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The CD drive dialog: lists the CD drives, opens and closes their doors and, on "OK",
// turns every audio track of the chosen drive into one item of the main window's list.
class frmCDdrives : public QDialog
{
    Q_OBJECT
public:
    struct Context
    {
        InstallFolder folder;
        SuiteSettings &settings;
        CdDriveLayer &drives;
        HelpViewer &help;
        // Appends one item to the main window's list and marks the document changed.
        std::function<void(const QString &)> addItem;
        // Redraws the main window's preview (cmdRefresh_Click).
        std::function<void()> refresh;
        QString kestrelLibrary; // libKestrel.so; default: in the installation folder
    };

    frmCDdrives(Context context, QWidget *owner);
    ~frmCDdrives() override;

    // The controls by their given names.
    QComboBox *cmbCDdrives = nullptr;
    QPushButton *cmdOC[2] = {};
    QLabel *Image1 = nullptr;
    QLabel *lblDum = nullptr;
    QRadioButton *WLOForType[2] = {};
    QPushButton *cmdOK[2] = {}; // (1) "OK", (0) "Cancel"
    QScrollBar *HStrack = nullptr;
    QMenu *mnuWaitMenu = nullptr;
    QAction *mnuWait[7] = {};

    HostedPoundLabel &Pndlbl3DX1() { return *m_label; }
    int statusIcon() const { return m_icon; }
    int checkedWait() const;

    void scanDrives();
    void cmdOC_Click(int index);
    void cmdOK_Click(int index);

    static constexpr int WidthTwips = 5250, HeightTwips = 3450;

protected:
    void keyReleaseEvent(QKeyEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setStatus(const QString &text);
    void setIcon(int icon);
    void showError(const CdTrackReader::OkError &error);

    Context m_ctx;
    std::unique_ptr<HostedPoundLabel> m_label;
    std::optional<clsCDA> m_cda; // made on the first read, kept while the dialog lives
    int m_icon = 0;
};

// The status icons 111 to 114, drawn: a disc with a mark.
QPixmap cdStatusIcon(int icon);
