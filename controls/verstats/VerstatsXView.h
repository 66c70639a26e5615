#pragma once

#include <QImage>
#include <QWidget>

class QTableView;
class VerstatsX;
class VersionRowsModel;

// Shows a VerstatsX: the report-style list LVStat with the columns "Version", "Date",
// "Stats" and "Icon Status", each row with its status picture. Hands the list's keys,
// mouse and loss of focus to the control. At least 388 x 136 pixels.
class VerstatsXView : public QWidget
{
    Q_OBJECT

public:
    explicit VerstatsXView(VerstatsX *list, QWidget *parent = nullptr);
    ~VerstatsXView() override;

    void detach();
    bool handlingEvent() const { return m_handling > 0; }
    // Takes the control's properties into the list.
    void sync();
    // Rows from first on are new.
    void rowsAdded(int first);

    QTableView *list() const { return m_list; }

    // The status pictures of the image list (1 to 25), 16 x 16, light grey transparent.
    static QImage statusPicture(int number);
    static constexpr int StatusPictures = 25;
    // The usual key code of a Qt key (A = 65, F1 = 112, Enter = 13 ...), 0 for none.
    static qint16 keyCode(int qtKey);
    // The Windows-1252 code that KeyPress carries for a key event's text, or -1 when the key
    // raises no KeyPress: no text, Delete, or a character the code page lacks.
    static int keyAscii(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    VerstatsX *m_control;
    QTableView *m_list = nullptr;
    VersionRowsModel *m_model = nullptr;
    bool m_pressed = false;
    bool m_doubleClicked = false;
    bool m_validating = false;
    int m_handling = 0;
};
