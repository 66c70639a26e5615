#pragma once

// Kestrel: window controls for Qt 6 programs, in the shared library libKestrel.so.
//
// A host loads the library (for example with QLibrary), asks DllGetClassObject for the
// factory of a class by its programmatic identifier ("Kestrel.PoundLabel3DX") or its class
// identifier, and creates instances with it. An instance lives in the host through four
// things the host hands it or calls:
//   - a Site: the host's services (container font, user mode, the name the host gave the
//     instance, change notices and events);
//   - a PropertyBag: the instance's values kept in the host's own document
//     (PropertyStore below is a ready-made one);
//   - the lifecycle calls InitProperties (new instance) or ReadProperties (re-created),
//     WriteProperties (save), Resize and Release (Terminate and destroy);
//   - properties and methods by member id (memberId() finds the id of a name).
//
// Everything here is header-only apart from the four entry points, so a host needs the
// library only at run time. All calls happen on the host's user-interface thread.
//
// Values cross as QVariant: booleans as bool, numbers as int (32-bit) or double, colours
// as uint (00BBGGRR, or 800000nn for system colour nn), strings as QString, fonts as
// QFont, pictures as QImage. Methods take their arguments as a list and hand back their
// result in CallResult::value.

#include <QBuffer>
#include <QDataStream>
#include <QFont>
#include <QIODevice>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <utility>

class QWidget;

#if defined(KESTREL_BUILDING_LIBRARY)
#define KESTREL_API extern "C" __attribute__((visibility("default")))
#else
#define KESTREL_API extern "C"
#endif

namespace Kestrel {

// Results of the entry points.
namespace Result {
constexpr qint32 Ok = 0;
constexpr qint32 False = 1;
constexpr qint32 InvalidPointer = qint32(0x80004003u);
constexpr qint32 ClassNotAvailable = qint32(0x80040111u);
constexpr qint32 TypeLibraryRegistrationFailed = qint32(0x80040200u);
constexpr qint32 ClassRegistrationFailed = qint32(0x80040201u);
} // namespace Result

// Member ids with a fixed meaning: the standard members carry the same negative id in
// every control that has them.
constexpr qint32 MemberUnknown = -1;
constexpr qint32 MemberShowAbout = -552;
constexpr qint32 MemberBackColor = -501;
constexpr qint32 MemberFont = -512;
constexpr qint32 MemberForeColor = -513;
constexpr qint32 MemberEnabled = -514;
constexpr qint32 MemberPicture = -520;

// Run-time errors that property reads and writes and method calls hand back.
namespace Error {
constexpr qint32 Overflow = 6;
constexpr qint32 TypeMismatch = 13;
constexpr qint32 InvalidPropertyValue = 380;
constexpr qint32 SetNotSupportedAtRunTime = 382;
constexpr qint32 SetNotPermitted = 387;
constexpr qint32 GetNotSupportedAtRunTime = 393;
constexpr qint32 MemberNotSupported = 438;
constexpr qint32 WrongArguments = 450;
} // namespace Error

// The values of a PoundLabel3DX's enumerated properties (the properties take any number).
enum class T_Postion : qint32
{
    HeavyTopLeft = 8,
    HeavyTopRight = 7,
    HeavyBottomLeft = 6,
    HeavyBottomRight = 5,
    LightTopLeft = 4,
    LightTopRight = 3,
    LightBottomLeft = 2,
    LightBottomRight = 1,
    Crush = 0,
};
enum class T_CountBox : qint32
{
    Drop20 = 20,
    Drop19 = 19,
    Drop18 = 18,
    Drop17 = 17,
    Drop16 = 16,
    Drop15 = 15,
    Drop14 = 14,
    Drop13 = 13,
    Drop12 = 12,
    Drop11 = 11,
    Drop10 = 10,
    Drop9 = 9,
    Drop8 = 8,
    Drop7 = 7,
    Drop6 = 6,
    Drop5 = 5,
    Drop4 = 4,
    Drop3 = 3,
    Drop2 = 2,
    Drop1 = 1,
};
enum class T_ResetCaption : qint32
{
    ShowNone = 0,
    ShowFore = 1,
    ShowForeReverse = 2,
    ShowBack = 3,
    ShowBackReverse = 4,
};
enum class T_DeLay1 : qint32
{
    FirstDeLay320 = 320,
    FirstDeLay300 = 300,
    FirstDeLay280 = 280,
    FirstDeLay260 = 260,
    FirstDeLay240 = 240,
    FirstDeLay220 = 220,
    FirstDeLay200 = 200,
    FirstDeLay180 = 180,
    FirstDeLay160 = 160,
    FirstDeLay140 = 140,
    FirstDeLay120 = 120,
    FirstDeLay100 = 100,
    FirstDeLay80 = 80,
    FirstDeLay60 = 60,
    FirstDeLay40 = 40,
    FirstDeLay20 = 20,
};
enum class T_DeLay2 : qint32
{
    SecondDeLay320 = 320,
    SecondDeLay300 = 300,
    SecondDeLay280 = 280,
    SecondDeLay260 = 260,
    SecondDeLay240 = 240,
    SecondDeLay220 = 220,
    SecondDeLay200 = 200,
    SecondDeLay180 = 180,
    SecondDeLay160 = 160,
    SecondDeLay140 = 140,
    SecondDeLay120 = 120,
    SecondDeLay100 = 100,
    SecondDeLay80 = 80,
    SecondDeLay60 = 60,
    SecondDeLay40 = 40,
    SecondDeLay20 = 20,
};
enum class T_switch : qint32
{
    SwitchOff = 0,
    SwitchOn = -1
};
enum class T_Align : qint32
{
    AlignLeft = 0,
    AlignRight = 1,
    AlignCenter = 2
};
enum class T_BorderStyle : qint32
{
    None = 0,
    FixedSingle = 1
};

// The values of a ByteRateTransferX's enumerated properties (the properties take any
// number, store it as given and draw a value outside the enumeration as the default).
enum class Appear_Rance : qint32
{
    Flat = 0,
    ThreeD = 1
};
enum class R_Appear_Rance : qint32
{
    Flat = 0,
    ThreeD = 1
};
enum class Border_Style : qint32
{
    None = 0,
    FixedSingle = 1
};
// The sixteen two-operand raster operations of the bar surface, in the standard order.
enum class Prog_Drawmode : qint32
{
    Blackness = 1,
    NotMergePen = 2,
    MaskNotPen = 3,
    NotCopyPen = 4,
    MaskPenNot = 5,
    Invert = 6,
    XorPen = 7,
    NotMaskPen = 8,
    MaskPen = 9,
    NotXorPen = 10,
    Nop = 11,
    MergeNotPen = 12,
    CopyPen = 13,
    MergePenNot = 14,
    MergePen = 15,
    Whiteness = 16,
};
enum class Prog_DrawStyle : qint32
{
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Transparent = 5,
    InsideSolid = 6,
};
enum class Prog_FillStyle : qint32
{
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VericalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7,
};
// Where the rate text sits under the scale.
enum class Align_Scale : qint32
{
    CenterTop = 0,
    Center = 1,
    CenterBottom = 2,
    LeftTop = 3,
    LeftCenter = 4,
    LeftBottom = 5,
    RightTop = 6,
    RightCenter = 7,
    RightBottom = 8,
};
// What the rate text says: with or without "Transfer Rate  ", one decimal or none, with
// " MB/PM", " MB" or no unit.
enum class Rate_S_Style : qint32
{
    rssTextPointMBPM = 0,
    rssTextPointMB = 1,
    rssTextPoint = 2,
    rssTextPlainMBPM = 3,
    rssTextPlainMB = 4,
    rssTextPlain = 5,
    rssPointMBPM = 6,
    rssPointMB = 7,
    rssPoint = 8,
    rssPlainMBPM = 9,
    rssPlainMB = 10,
    rssPlain = 11,
};
// The accumulation period in seconds.
enum class tmr_Rate : qint32
{
    OneSecond = 1,
    TwoSecond = 2,
    ThreeSecond = 3,
    FourSecond = 4,
    FiveSecond = 5,
};

// The host's document store of one instance's values.
class PropertyBag
{
public:
    virtual ~PropertyBag() = default;
    // The stored value, or defaultValue when name is not stored.
    virtual QVariant read(const QString &name, const QVariant &defaultValue) const = 0;
    // Stores value under name; stores nothing (and forgets an older value) when value
    // equals defaultValue.
    virtual void write(const QString &name, const QVariant &value,
                       const QVariant &defaultValue) = 0;
};

// The host's services to one instance.
class Site
{
public:
    virtual ~Site() = default;
    // The container's font: the font of new instances and of absent font values.
    virtual QFont ambientFont() const = 0;
    // True when the host runs as a finished program, false on a design surface.
    virtual bool userMode() const = 0;
    // The name the host gave the instance.
    virtual QString extenderName() const = 0;
    // Sent after every property write: the host's document has changed.
    virtual void propertyChanged(const QString &propertyName) = 0;
    // An event of the instance, by its id (1, 2, 3 ... in event order) and name.
    virtual void eventRaised(qint32 eventId, const QString &eventName,
                             const QVariantList &arguments) = 0;
    // An event with an argument the host may change (VerstatsX's Validate and its
    // Cancel): the instance reads the arguments back afterwards. A host that does not
    // override it receives the event through eventRaised and changes nothing.
    virtual void eventRaisedByReference(qint32 eventId, const QString &eventName,
                                        QVariantList &arguments)
    {
        eventRaised(eventId, eventName, arguments);
    }
};

struct MemberInfo
{
    enum class Kind
    {
        Property,
        Method
    };
    qint32 id = MemberUnknown;
    QString name;
    Kind kind = Kind::Property;
    // Properties: "Boolean", "Long", "String", "OLE_COLOR", "Font", "Picture" or an
    // enumeration's name; methods: the result's type ("Double", "Long"), empty for none.
    QString type;
    QString description; // the member's help text, may be empty
    bool designTimeOnly = false;
    // Methods: the arguments, each as "name As Type" ("ByRef path_Name As String").
    QStringList arguments;
};

struct EventInfo
{
    qint32 id = 0;
    QString name;
    QStringList arguments;
};

// The outcome of a property read or write or a method call: error 0 and the value, or a
// run-time error number with its description.
struct CallResult
{
    qint32 error = 0;
    QString description;
    QVariant value;
    bool ok() const { return error == 0; }
};

class Control
{
public:
    virtual QString className() const = 0;
    // The instance's window; the host gives it a parent, a place and a size (pixels; the
    // instance works in twips, 15 to a pixel). The instance lays itself out when its
    // window is resized; a hidden window learns its size when shown, or at once from
    // Resize().
    virtual QWidget *widget() const = 0;

    virtual void InitProperties() = 0;
    virtual void ReadProperties(const PropertyBag &store) = 0;
    virtual void WriteProperties(PropertyBag &store) = 0;
    virtual void Resize() = 0;

    virtual QList<MemberInfo> members() const = 0;
    virtual QList<EventInfo> events() const = 0;
    // The id of a member name (case is ignored), or MemberUnknown.
    virtual qint32 memberId(const QString &name) const = 0;
    virtual CallResult getProperty(qint32 memberId) = 0;
    virtual CallResult setProperty(qint32 memberId, const QVariant &value) = 0;
    virtual CallResult call(qint32 memberId, const QVariantList &arguments = {}) = 0;

    // Ends the instance (Terminate) and destroys it with its window.
    virtual void Release() = 0;

protected:
    virtual ~Control() = default;
};

class ClassFactory
{
public:
    virtual QString progId() const = 0;
    virtual QString classId() const = 0;
    // A new instance in the given site (which must outlive it), or nullptr when the
    // program has no QApplication. Call InitProperties or ReadProperties next.
    virtual Control *CreateInstance(Site *site) = 0;

protected:
    virtual ~ClassFactory() = default;
};

// Calls by member name.
inline CallResult propertyByName(Control &control, const QString &name)
{
    return control.getProperty(control.memberId(name));
}
inline CallResult setPropertyByName(Control &control, const QString &name, const QVariant &value)
{
    return control.setProperty(control.memberId(name), value);
}
inline CallResult callByName(Control &control, const QString &name,
                             const QVariantList &arguments = {})
{
    return control.call(control.memberId(name), arguments);
}

// A property bag in memory that keeps its values in the order they were first written,
// and saves them to bytes and loads them back.
class PropertyStore : public PropertyBag
{
public:
    QVariant read(const QString &name, const QVariant &defaultValue) const override
    {
        const int i = indexOf(name);
        return i < 0 ? defaultValue : m_values.at(i).second;
    }
    void write(const QString &name, const QVariant &value, const QVariant &defaultValue) override
    {
        if (value == defaultValue)
            remove(name);
        else
            set(name, value);
    }

    // Sets a value directly, as a host that keeps design values does.
    void set(const QString &name, const QVariant &value)
    {
        const int i = indexOf(name);
        if (i < 0)
            m_values.append({name, value});
        else
            m_values[i].second = value;
    }
    void remove(const QString &name)
    {
        const int i = indexOf(name);
        if (i >= 0)
            m_values.removeAt(i);
    }
    void clear() { m_values.clear(); }
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    QVariant value(const QString &name) const { return read(name, QVariant()); }
    QStringList names() const
    {
        QStringList n;
        for (const auto &v : m_values)
            n << v.first;
        return n;
    }

    // The saved form: a version mark, the count, each value as its name, its kind and
    // its data, an end mark. Only the kinds above are kept as they are (fonts as their
    // description text, pictures as PNG); a value of another type is kept as its text.
    QByteArray save() const
    {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_0);
        out << kMagic << qint32(m_values.size());
        for (const auto &v : m_values) {
            out << v.first;
            writeValue(out, v.second);
        }
        out << kEnd;
        return bytes;
    }
    // False (and the store unchanged) when the bytes are not a saved store. Counts and
    // lengths are never trusted beyond the bytes there are (a picture is held to the image
    // reader's allocation limit), so a damaged or hostile document cannot exhaust the host.
    bool load(const QByteArray &bytes)
    {
        QDataStream in(bytes);
        in.setVersion(QDataStream::Qt_6_0);
        quint32 magic = 0;
        qint32 count = 0;
        in >> magic >> count;
        if (in.status() != QDataStream::Ok || magic != kMagic || count < 0)
            return false;
        QList<std::pair<QString, QVariant>> values;
        for (qint32 i = 0; i < count; ++i) {
            std::pair<QString, QVariant> v;
            in >> v.first;
            if (in.status() != QDataStream::Ok || !readValue(in, v.second))
                return false;
            values.append(v);
        }
        quint32 end = 0;
        in >> end;
        if (in.status() != QDataStream::Ok || end != kEnd || !in.atEnd())
            return false;
        m_values = values;
        return true;
    }

private:
    static constexpr quint32 kMagic = 0x4B535032; // "KSP2"
    static constexpr quint32 kEnd = 0x4B535045;   // "KSPE"
    enum Kind : quint8
    {
        Empty = 0,
        Boolean = 1,
        Long = 2,
        Color = 3,
        Text = 4,
        Font = 5,
        Picture = 6
    };

    static void writeValue(QDataStream &out, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::Bool:
            out << quint8(Boolean) << value.toBool();
            return;
        case QMetaType::Int:
            out << quint8(Long) << qint32(value.toInt());
            return;
        case QMetaType::UInt:
            out << quint8(Color) << quint32(value.toUInt());
            return;
        case QMetaType::QFont:
            out << quint8(Font) << value.value<QFont>().toString();
            return;
        case QMetaType::QImage: {
            QByteArray png;
            const QImage picture = value.value<QImage>();
            if (!picture.isNull()) {
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                picture.save(&buffer, "PNG");
            }
            out << quint8(Picture) << png;
            return;
        }
        default:
            if (!value.isValid())
                out << quint8(Empty);
            else
                out << quint8(Text) << value.toString();
        }
    }
    static bool readValue(QDataStream &in, QVariant &value)
    {
        quint8 kind = Empty;
        in >> kind;
        switch (kind) {
        case Empty:
            value = QVariant();
            break;
        case Boolean: {
            bool b = false;
            in >> b;
            value = b;
            break;
        }
        case Long: {
            qint32 n = 0;
            in >> n;
            value = int(n);
            break;
        }
        case Color: {
            quint32 c = 0;
            in >> c;
            value = uint(c);
            break;
        }
        case Text: {
            QString text; // read in steps: a length beyond the bytes only fails
            in >> text;
            value = text;
            break;
        }
        case Font: {
            QString description;
            in >> description;
            QFont font;
            if (in.status() != QDataStream::Ok || !font.fromString(description))
                return false;
            value = QVariant::fromValue(font);
            break;
        }
        case Picture: {
            QByteArray png;
            in >> png;
            QImage picture;
            // PNG only, at most 4096 x 4096 pixels (a control's picture, never a poster):
            // a header that claims more is refused before anything is decoded.
            if (in.status() == QDataStream::Ok && !png.isEmpty()) {
                QBuffer buffer(&png);
                QImageReader reader(&buffer, "PNG");
                const QSize size = reader.size();
                if (!size.isValid() || size.width() > 4096 || size.height() > 4096 ||
                    !reader.read(&picture))
                    return false;
            }
            value = QVariant::fromValue(picture);
            break;
        }
        default:
            return false;
        }
        return in.status() == QDataStream::Ok;
    }

    int indexOf(const QString &name) const
    {
        for (int i = 0; i < m_values.size(); ++i)
            if (m_values.at(i).first == name)
                return i;
        return -1;
    }
    QList<std::pair<QString, QVariant>> m_values;
};

// A site whose services are plain values and callbacks.
class BasicSite : public Site
{
public:
    QFont font;
    bool runMode = true;
    QString name;
    std::function<void(const QString &)> onPropertyChanged;
    std::function<void(qint32, const QString &, const QVariantList &)> onEvent;
    // Events whose arguments the host may change; unset: they go to onEvent.
    std::function<void(qint32, const QString &, QVariantList &)> onEventByReference;

    QFont ambientFont() const override { return font; }
    bool userMode() const override { return runMode; }
    QString extenderName() const override { return name; }
    void propertyChanged(const QString &propertyName) override
    {
        if (onPropertyChanged)
            onPropertyChanged(propertyName);
    }
    void eventRaised(qint32 eventId, const QString &eventName,
                     const QVariantList &arguments) override
    {
        if (onEvent)
            onEvent(eventId, eventName, arguments);
    }
    void eventRaisedByReference(qint32 eventId, const QString &eventName,
                                QVariantList &arguments) override
    {
        if (onEventByReference)
            onEventByReference(eventId, eventName, arguments);
        else
            eventRaised(eventId, eventName, arguments);
    }
};

} // namespace Kestrel

// The library's entry points.
//
// DllRegisterServer / DllUnregisterServer: write or remove the library's classes, their
// programmatic identifiers, class and interface identifiers and the type library in the
// user's registry hive. Result::Ok, or a registration failure.
// DllGetClassObject: the factory of the class named by programmatic identifier
// ("Kestrel.PoundLabel3DX", case ignored) or class identifier ("{...}"), in *factory.
// Result::Ok, Result::ClassNotAvailable (*factory set to null) or Result::InvalidPointer.
// The factory stays valid while the library is loaded.
// DllCanUnloadNow: Result::Ok when no instance is alive, otherwise Result::False.
KESTREL_API qint32 DllRegisterServer(void);
KESTREL_API qint32 DllUnregisterServer(void);
KESTREL_API qint32 DllGetClassObject(const char *classIdOrProgId, Kestrel::ClassFactory **factory);
KESTREL_API qint32 DllCanUnloadNow(void);

namespace Kestrel {
// The entry points' types, for QLibrary::resolve().
using DllRegisterServerFunction = qint32 (*)();
using DllUnregisterServerFunction = qint32 (*)();
using DllGetClassObjectFunction = qint32 (*)(const char *, ClassFactory **);
using DllCanUnloadNowFunction = qint32 (*)();
} // namespace Kestrel
