#pragma once

#include "InstallFolder.h"
#include "TileBench.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QList>

#include <functional>

class HelpViewer;
class QCheckBox;
class QLabel;
class QScrollBar;
class SuiteSettings;

// What the tile viewer works with. The main window hands in whether its effects panel is
// open and what a chosen tile file does to its tile box.
struct TileViewerContext
{
    InstallFolder folder;
    SuiteSettings &settings;
    HelpViewer &help;
    std::function<bool()> effectsPanelOpen;
    std::function<TileBench::ViewerChoice(const QString &path)> chooseFile;
};

// The tile viewer "Tile pics": the tile files of the Pictures folder as 40 x 40 images, in
// as many columns as fit, scrolled by a bar at the right. A click on an image takes that
// tile into use. The viewer is rebuilt from the folder each time it opens.
class frmITV : public QDialog
{
    Q_OBJECT
public:
    explicit frmITV(TileViewerContext context, QWidget *parent = nullptr);
    ~frmITV() override;

    // Reads the folder again and shows one image per readable tile file; the window fills
    // itself when it is first shown.
    void fill();

    // Controls by their given names.
    QLabel *picProg = nullptr;  // progress while the viewer fills
    QWidget *picHold = nullptr; // visible area of the grid
    QWidget *picBack = nullptr; // the canvas inside picHold, moved up to scroll
    QList<QLabel *> imgT;       // one per tile file; property "path" holds the file's path
    QScrollBar *vScrl = nullptr;
    QCheckBox *ckCls = nullptr; // "Close on selection"
    QLabel *lblN = nullptr;     // name of the file under the pointer

    // The images that show a tile file (imgT(0) stays on the canvas, hidden, when there
    // is none).
    int imageCount() const;
    // The progress shown last while filling: file i of n.
    int progressShown() const { return m_lastProgress; }
    // Clicks image i, as the user would.
    void clickImage(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeFromSettings();
    void layOut();
    void drawProgress(int i, int n, bool force);
    void imageClicked(QLabel *image);
    void saveSettings();
    QLabel *newImage();

    TileViewerContext m_ctx;
    int m_shown = 0; // images in use
    int m_lastProgress = 0;
    QElapsedTimer m_sinceProgressDrawn;
    bool m_filled = false;
    bool m_closed = false;
};
