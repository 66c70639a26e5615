/*
 * Shows a VerstatsX in a QTableView and converts the table's input into calls on the control.
 * VersionRowsModel reads rows straight from the control, but its row count grows only when
 * rowsAdded is called. sync copies the control's properties (colours, picture, font, selection
 * rules, cursor) into the table. Two event filters, one on the table for keys and focus and one on
 * its viewport for the mouse, turn Qt events into the control's key, mouse, click and validate
 * calls, using key codes, shift and button bit masks, and twips. A depth counter records when a
 * filter is running, so the owner can tell whether deleting the view must wait.
 */
#include "VerstatsXView.h"

#include "Cp1252.h"
#include "OleColors.h"
#include "Twips.h"
#include "VerstatsX.h"

#include <QAbstractTableModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTableView>
#include <QTimer>

#include <array>

// The rows of a VerstatsX as a table of four columns.
class VersionRowsModel : public QAbstractTableModel
{
public:
    // The model holds the address of the view's control pointer, not the pointer itself. When
    // detach clears it, the model sees null as well. All 25 status pixmaps are built here, once.
    explicit VersionRowsModel(VerstatsX **control, QObject *parent)
        : QAbstractTableModel(parent), m_control(control)
    {
        for (int i = 0; i < VerstatsXView::StatusPictures; ++i)
            m_icons[size_t(i)] = QPixmap::fromImage(VerstatsXView::statusPicture(i + 1));
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // The count is m_count, not the control's row total. Rows appear only when grownTo is
        // called. The table is flat, so a valid parent has no children.
        return parent.isValid() ? 0 : m_count;
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        const VerstatsX *c = *m_control;
        // The row index is checked against the control's actual rows, in case the model's count
        // has not caught up or the control has been detached.
        if (!c || !index.isValid() || index.row() >= c->rows().size())
            return {};
        const VersionFile::Row &r = c->rows().at(index.row());
        if (role == Qt::DisplayRole || role == Qt::ToolTipRole) {
            switch (index.column()) {
            case 0:
                return r.version;
            case 1:
                return r.date;
            case 2:
                return r.stats;
            // Column 3, and any column beyond it, shows the row's icon text.
            default:
                return r.iconText;
            }
        }
        // TextBackground 1: the texts stand on the list's background colour, not on the
        // picture.
        if (role == Qt::BackgroundRole && c->LVStat().textBackground == 1)
            return QBrush(OleColors::toQColor(c->LVStat().backColor, QPalette()));
        // Only icons 1 to 25 show a picture, and they are stored zero-based. For example, icon 7
        // uses m_icons[6]. Icon 0, or any number out of range, shows none.
        if (role == Qt::DecorationRole && index.column() == 0 && r.icon >= 1 &&
            r.icon <= VerstatsXView::StatusPictures)
            return m_icons[size_t(r.icon - 1)];
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char *const titles[4] = {"Version", "Date", "Stats", "Icon Status"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromLatin1(titles[section]);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    // The model only ever grows. For example, going from 3 rows to 5 inserts rows 3 and 4. A count
    // that is equal or smaller is ignored.
    void grownTo(int count)
    {
        if (count <= m_count)
            return;
        beginInsertRows({}, m_count, count - 1);
        m_count = count;
        endInsertRows();
    }

private:
    VerstatsX **m_control;
    int m_count = 0;
    std::array<QPixmap, VerstatsXView::StatusPictures> m_icons;
};

namespace {

// Builds a bit mask: Shift is 1, Ctrl is 2 and Alt is 4. For example, Ctrl+Shift gives 3.
qint16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    qint16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

// Builds a bit mask: left is 1, right is 2 and middle is 4. If several buttons are held, their
// bits add up.
qint16 buttonCode(Qt::MouseButtons buttons)
{
    qint16 code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Value 0 and the custom value 99 are handled in sync. Here, 4 and any value not listed fall back
// to the arrow cursor.
Qt::CursorShape cursorShape(qint32 pointer)
{
    switch (pointer) {
    case 1:
        return Qt::ArrowCursor;
    case 2:
        return Qt::CrossCursor;
    case 3:
        return Qt::IBeamCursor;
    case 5:
    case 15:
        return Qt::SizeAllCursor;
    case 6:
        return Qt::SizeBDiagCursor;
    case 7:
        return Qt::SizeVerCursor;
    case 8:
        return Qt::SizeFDiagCursor;
    case 9:
        return Qt::SizeHorCursor;
    case 10:
        return Qt::UpArrowCursor;
    case 11:
        return Qt::WaitCursor;
    case 12:
        return Qt::ForbiddenCursor;
    case 13:
        return Qt::BusyCursor;
    case 14:
        return Qt::WhatsThisCursor;
    default:
        return Qt::ArrowCursor;
    }
}

// Increments the depth counter for the scope of one filter call and decrements it when the scope
// ends. Nested calls stack, so handlingEvent stays true until the outermost call returns.
struct Handling
{
    explicit Handling(int &depth) : m_depth(depth) { ++m_depth; }
    ~Handling() { --m_depth; }
    int &m_depth;
};

} // namespace

VerstatsXView::VerstatsXView(VerstatsX *control, QWidget *parent)
    : QWidget(parent), m_control(control)
{
    setObjectName(QStringLiteral("VerstatsX"));
    // The minimum size is set in twips and converted to pixels. The view starts at exactly that
    // size.
    setMinimumSize(Twips::px(VerstatsX::MinimumWidth), Twips::px(VerstatsX::MinimumHeight));
    resize(minimumSize());
    m_list = new QTableView(this);
    m_list->setObjectName(QStringLiteral("LVStat"));
    // The model is given &m_control, so detach() reaches the model as well.
    m_model = new VersionRowsModel(&m_control, m_list);
    m_list->setModel(m_model);
    m_list->verticalHeader()->hide();
    m_list->verticalHeader()->setDefaultSectionSize(18);
    m_list->horizontalHeader()->setHighlightSections(false);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->setIconSize(QSize(16, 16));
    m_list->setWordWrap(false);
    m_list->setTabKeyNavigation(false); // Tab leaves the list, as in any list control
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setGeometry(rect());
    // Keys and focus arrive at the table itself, while mouse events arrive at its viewport, so
    // both need a filter.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    // With tracking on, MouseMove reaches the filter even when no button is held.
    m_list->viewport()->setMouseTracking(true);
    // The control's properties are applied once here. After that, sync runs only when the control
    // calls looksChanged.
    sync();
}

VerstatsXView::~VerstatsXView() = default;

void VerstatsXView::detach()
{
    m_control = nullptr;
}

// For numbers 1 to 25, the shape index is (n-1)%5 and the colour index is (n-1)/5. For example, 8
// gives shape 2 (a diamond) in colour 1. Any number out of range gives a fully transparent
// picture.
QImage VerstatsXView::statusPicture(int number)
{
    // Five shapes in five colours: every picture differs from every other. The light
    // grey around the shape is the mask colour and shows through.
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    if (number < 1 || number > StatusPictures)
        return picture;
    static const QColor colours[5] = {QColor(0, 128, 0), QColor(0, 0, 192), QColor(192, 0, 0),
                                      QColor(208, 144, 0), QColor(128, 0, 128)};
    const int shape = (number - 1) % 5;
    const QColor colour = colours[(number - 1) / 5];
    QPainter p(&picture);
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    switch (shape) {
    case 0: // disc
        p.drawEllipse(QRect(2, 2, 11, 11));
        break;
    case 1: // square
        p.drawRect(QRect(2, 2, 11, 11));
        break;
    case 2: { // diamond
        const QPoint d[4] = {{7, 1}, {14, 7}, {7, 14}, {1, 7}};
        p.drawPolygon(d, 4);
        break;
    }
    case 3: { // triangle
        const QPoint t[3] = {{7, 1}, {14, 13}, {1, 13}};
        p.drawPolygon(t, 3);
        break;
    }
    default: // cross
        p.drawRect(QRect(6, 1, 3, 13));
        p.drawRect(QRect(1, 6, 13, 3));
        break;
    }
    return picture;
}

int VerstatsXView::keyAscii(const QString &text)
{
    // Only the first character counts. An empty text, or DEL (0x7F), raises no KeyPress.
    if (text.isEmpty() || text.front() == QChar(0x7F))
        return -1;
    const QString character(text.front());
    if (!Cp1252::canEncode(character))
        return -1;
    // The byte is read as unsigned, so codes from 128 to 255 stay positive. For example, "A" gives
    // 65.
    return static_cast<unsigned char>(Cp1252::encode(character).front());
}

qint16 VerstatsXView::keyCode(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return qint16(key); // the letters' and digits' codes are their upper-case ASCII codes
    // Function keys are numbered from 112. For example, F5 gives 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return qint16(112 + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Clear:
        return 12;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_CapsLock:
        return 20;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    case Qt::Key_Help:
        return 47;
    case Qt::Key_NumLock:
        return 144;
    case Qt::Key_ScrollLock:
        return 145;
    // Each unshifted/shifted pair of punctuation keys shares one code. For example, both ";" and
    // ":" give 186.
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Equal:
    case Qt::Key_Plus:
        return 187;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Period:
    case Qt::Key_Greater:
        return 190;
    case Qt::Key_Slash:
    case Qt::Key_Question:
        return 191;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

// Does nothing once the view is detached. Otherwise every property is reapplied from the current
// values, so calling sync repeatedly is harmless.
void VerstatsXView::sync()
{
    if (!m_control)
        return;
    const VerstatsX::List &l = m_control->LVStat();
    QPalette p = m_list->palette();
    // Colours are resolved against a default palette rather than the table's own. This keeps the
    // fallback highlight colours independent of anything sync has already changed.
    const QPalette base;
    const QColor back = OleColors::toQColor(l.backColor, base);
    const QColor fore = OleColors::toQColor(l.foreColor, base);
    p.setColor(QPalette::Base, back);
    p.setColor(QPalette::Active, QPalette::Text, fore);
    p.setColor(QPalette::Inactive, QPalette::Text, fore);
    // HideSelection: without the focus the selection looks like the rest of the list.
    const QColor highlight = base.color(QPalette::Active, QPalette::Highlight);
    // With HideSelection on, the inactive highlight takes the background and text colours, so the
    // selection disappears without focus. The active highlight always stays the default.
    p.setColor(QPalette::Inactive, QPalette::Highlight,
               l.hideSelection ? back : base.color(QPalette::Inactive, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText,
               l.hideSelection ? fore : base.color(QPalette::Inactive, QPalette::HighlightedText));
    p.setColor(QPalette::Active, QPalette::Highlight, highlight);
    // Alignment values outside 0 to 4 tile the picture across the base brush.
    if (!l.picture.isNull() && (l.pictureAlignment < 0 || l.pictureAlignment > 4)) {
        p.setBrush(QPalette::Base, QBrush(back, QPixmap::fromImage(l.picture))); // tiled
    } else if (!l.picture.isNull()) {
        // The picture behind the rows, once in a corner or the centre.
        QImage background(m_list->viewport()->size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        background.fill(back);
        QPainter painter(&background);
        const QSize s = l.picture.size();
        const QSize area = background.size();
        switch (l.pictureAlignment) {
        case 0:
            painter.drawImage(0, 0, l.picture);
            break;
        case 1:
            painter.drawImage(area.width() - s.width(), 0, l.picture);
            break;
        case 2:
            painter.drawImage(0, area.height() - s.height(), l.picture);
            break;
        case 3:
            painter.drawImage(area.width() - s.width(), area.height() - s.height(), l.picture);
            break;
        default: // 4, centred
            painter.drawImage((area.width() - s.width()) / 2, (area.height() - s.height()) / 2,
                              l.picture);
            break;
        }
        painter.end();
        p.setBrush(QPalette::Base, QBrush(background));
    }
    m_list->setPalette(p);
    m_list->setEnabled(l.enabled);
    m_list->setFont(l.font);
    // Appearance 0 gives a flat box frame, and any other value gives the styled panel.
    m_list->setFrameShape(l.appearance == 0 ? QFrame::Box : QFrame::StyledPanel);
    m_list->setShowGrid(l.gridLines);
    m_list->setSelectionBehavior(l.fullRowSelect ? QAbstractItemView::SelectRows
                                                 : QAbstractItemView::SelectItems);
    m_list->setSelectionMode(l.multiSelect ? QAbstractItemView::ExtendedSelection
                                           : QAbstractItemView::SingleSelection);
    m_list->horizontalHeader()->setVisible(!l.hideColumnHeaders);
    m_list->setToolTip(l.toolTipText);
    m_list->setMouseTracking(l.hotTracking || l.hoverSelection);
    // A value of 99 uses MouseIcon only when an icon has been set. With no icon, it falls through
    // to cursorShape, which gives the arrow.
    if (l.mousePointer == 99 && !l.mouseIcon.isNull())
        m_list->viewport()->setCursor(QCursor(QPixmap::fromImage(l.mouseIcon)));
    else if (l.mousePointer == 0)
        m_list->viewport()->unsetCursor();
    else
        m_list->viewport()->setCursor(cursorShape(l.mousePointer));
    m_list->setGeometry(rect());
}

// The first-row argument is ignored. The model grows to the control's full row count, so every row
// added since the last call is inserted in one step.
void VerstatsXView::rowsAdded(int)
{
    if (m_control)
        m_model->grownTo(int(m_control->rows().size()));
}

void VerstatsXView::resizeEvent(QResizeEvent *)
{
    // The control learns the new size in twips before the table is fitted to the view.
    if (m_control)
        m_control->setSize(Twips::twips(width()), Twips::twips(height()));
    m_list->setGeometry(rect());
}

bool VerstatsXView::eventFilter(QObject *watched, QEvent *event)
{
    // Once detached, events pass through untouched and no control call is made.
    if (!m_control)
        return QWidget::eventFilter(watched, event);
    // The counter stays raised for the whole call. The owner's destructor checks it through
    // handlingEvent to decide whether deletion must be deferred.
    const Handling handling(m_handling);
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *e = static_cast<QKeyEvent *>(event);
            // KeyDown always fires. KeyPress follows only for text that maps to a code page byte.
            m_control->LVStat_KeyDown(keyCode(e->key()), shiftCode(e->modifiers()));
            const int ascii = keyAscii(e->text());
            // m_control is checked again because the KeyDown handler may have destroyed the
            // control, and detach then clears it.
            if (m_control && ascii >= 0)
                m_control->LVStat_KeyPress(qint16(ascii));
            break;
        }
        case QEvent::KeyRelease: {
            auto *e = static_cast<QKeyEvent *>(event);
            // Auto-repeat sends repeated KeyDown events but no KeyUp until the key is really
            // released.
            if (!e->isAutoRepeat())
                m_control->LVStat_KeyUp(keyCode(e->key()), shiftCode(e->modifiers()));
            break;
        }
        case QEvent::FocusOut: {
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Losing focus because the window deactivated or a popup opened does not validate.
            // m_validating also stops a focus change made inside the Validate handler from
            // validating again.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason ||
                m_validating)
                break;
            m_validating = true;
            const bool cancel = m_control->LVStat_Validate();
            m_validating = false;
            // Cancel sends focus back to the list, but only on the next turn of the event loop,
            // once this focus change has finished. The QPointer skips the refocus if the table is
            // gone by then.
            if (cancel) {
                QPointer<QTableView> list = m_list;
                QTimer::singleShot(0, m_list, [list] {
                    if (list)
                        list->setFocus(Qt::OtherFocusReason);
                });
            }
            break;
        }
        default:
            break;
        }
        // The filter never consumes these events, so the table still handles every key and focus
        // event itself.
        return QWidget::eventFilter(watched, event);
    }
    if (watched == m_list->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            break;
        default:
            return QWidget::eventFilter(watched, event);
        }
        auto *e = static_cast<QMouseEvent *>(event);
        // The list's twips: the viewport's place in the list counts too.
        const QPointF at = (e->position() + QPointF(m_list->viewport()->pos())) * Twips::PerPixel;
        const qint16 shift = shiftCode(e->modifiers());
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = true;
            // A new press starts a fresh click, clearing any double-click still pending from an
            // earlier one.
            m_doubleClicked = false;
            m_control->LVStat_Mouse(VerstatsX::MouseDown, buttonCode(e->button()), shift,
                                    float(at.x()), float(at.y()));
            break;
        case QEvent::MouseButtonDblClick:
            m_pressed = true;
            if (e->button() == Qt::LeftButton) {
                // The left double click raises DblClick instead of MouseDown, and the flag
                // suppresses the Click on the release that follows.
                m_doubleClicked = true;
                m_control->LVStat_DblClick();
            } else {
                m_control->LVStat_Mouse(VerstatsX::MouseDown, buttonCode(e->button()), shift,
                                        float(at.x()), float(at.y()));
            }
            break;
        case QEvent::MouseMove:
            // MouseMove reports every button currently held (buttons()), whereas press and release
            // report only the button that changed (button()).
            m_control->LVStat_Mouse(VerstatsX::MouseMove, buttonCode(e->buttons()), shift,
                                    float(at.x()), float(at.y()));
            break;
        default: {
            const bool wasPressed = m_pressed;
            // m_pressed is cleared only when the last held button is released.
            if (e->buttons() == Qt::NoButton)
                m_pressed = false;
            m_control->LVStat_Mouse(VerstatsX::MouseUp, buttonCode(e->button()), shift,
                                    float(at.x()), float(at.y()));
            // Click needs the control to still exist after MouseUp, an earlier press, the left
            // button, no double click, and a release inside the viewport.
            if (m_control && wasPressed && e->button() == Qt::LeftButton && !m_doubleClicked &&
                m_list->viewport()->rect().contains(e->position().toPoint()))
                m_control->LVStat_Click();
            m_doubleClicked = false;
            break;
        }
        }
    }
    return QWidget::eventFilter(watched, event);
}
