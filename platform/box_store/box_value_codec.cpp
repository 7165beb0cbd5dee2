/*
 * Turns one QVariant into bytes and back. A value is a tag byte followed by its payload; lists and
 * maps recurse through writeValue and readValue, which also limit the nesting. A type without a
 * tag of its own goes to its adapter, which is handed the same writer or reader and so works on
 * the same run of bytes. writeTagged and readTagged mirror each other, and a change to one needs
 * its match in the other. Each writer or reader serves a single encode or decode call.
 */
#include "box_store/box_value_codec.h"

#include <QDateTime>
#include <QStringDecoder>
#include <QtEndian>

#include <bit>
#include <cmath>
#include <limits>

// The stored form of an entry is exactly what writeValue writes; the layout
// is fixed by box_type_adapter.h because record formats are defined in terms
// of it. Every read is bounds-checked, so a damaged entry fails with a
// BoxStoreError instead of reading past the end or looping on a bogus count,
// and its box opens without it.

namespace {

// Deep enough for any value the app keeps; shallow enough that a hostile
// entry cannot exhaust the stack while it is decoded.
constexpr int kMaxDepth = 64;

// The numbers are on disk, so existing ones cannot be reassigned. From TagFirstRecord upwards a
// tag carries an adapter's type id, so a new fixed tag has to stay below it.
enum Tag : quint8 {
    TagNull = 0,
    TagInt = 1,
    TagDouble = 2,
    TagBool = 3,
    TagString = 4,
    TagStringList = 9,
    TagList = 10,
    TagMap = 11,
    TagInt64 = 17,
    TagDateTime = 18,
    TagFirstRecord = box_codec::kFirstRecordTag,
};

// Integers up to this magnitude are exact as a float64.
constexpr qint64 kMaxExactInt = qint64(1) << 53;
// The range of a Dart-style DateTime, in milliseconds either side of the epoch.
constexpr double kMaxDateTimeMillis = 8.64e15;

using box_codec::AdaptersById;
using box_codec::AdaptersByValueType;

class BlobWriter final : public BoxWriter {
public:
    BlobWriter(QByteArray &out, const AdaptersByValueType &adapters) : m_out(out), m_adapters(adapters) {}

    void writeByte(quint8 value) override { m_out.append(char(value)); }
    // The field writers add no tag, so an adapter must read the same kinds in the same order as it
    // wrote them. Here 2^53 + 1 would come back as 2^53; writeValue keeps such a number exact.
    void writeInt(qint64 value) override { appendFloat64(double(value)); }
    void writeDouble(double value) override { appendFloat64(value); }
    void writeBool(bool value) override { writeByte(value ? 1 : 0); }
    void writeString(const QString &value) override { appendText(value); }

    void writeValue(const QVariant &value) override
    {
        // The outermost value is checked at depth 0, so 65 levels pass and the 66th throws.
        // BlobReader applies the same limit, so nesting that can be written can also be read.
        if (m_depth > kMaxDepth)
            throw BoxStoreError("the value is nested too deeply to be stored");
        ++m_depth;
        writeTagged(value);
        --m_depth;
    }

private:
    void writeTagged(const QVariant &value)
    {
        switch (value.metaType().id()) {
        case QMetaType::UnknownType:
        case QMetaType::Nullptr:
            writeByte(TagNull);
            return;
        case QMetaType::Bool:
            writeByte(TagBool);
            writeBool(value.toBool());
            return;
        // The width of an integer is not recorded: all of these read back as qint64.
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            writeTaggedInt(value.toLongLong());
            return;
        case QMetaType::ULong:
        case QMetaType::ULongLong: {
            const qulonglong unsignedValue = value.toULongLong();
            // Checked before the cast, which would turn 2^63 into a negative number.
            if (unsignedValue > qulonglong(std::numeric_limits<qint64>::max()))
                throw BoxStoreError("an unsigned integer above the signed 64-bit range cannot be stored");
            writeTaggedInt(qint64(unsignedValue));
            return;
        }
        case QMetaType::Float:
        case QMetaType::Double:
            // A float is widened and reads back as a double.
            writeByte(TagDouble);
            appendFloat64(value.toDouble());
            return;
        case QMetaType::QString:
            writeByte(TagString);
            appendText(value.toString());
            return;
        case QMetaType::QStringList: {
            const QStringList list = value.toStringList();
            // The items are plain texts without tags. The list's own tag makes it read back as a
            // QStringList and not as a QVariantList.
            writeByte(TagStringList);
            appendLength(list.size());
            for (const QString &item : list)
                appendText(item);
            return;
        }
        case QMetaType::QVariantList: {
            const QVariantList list = value.toList();
            writeByte(TagList);
            appendLength(list.size());
            for (const QVariant &item : list)
                writeValue(item);
            return;
        }
        case QMetaType::QVariantMap:
            writeMap(value.toMap());
            return;
        case QMetaType::QVariantHash: {
            // In key order like a map, so equal hashes give equal bytes.
            const QVariantHash hash = value.toHash();
            QVariantMap map;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                map.insert(it.key(), it.value());
            writeMap(map);
            return;
        }
        case QMetaType::QDateTime:
            writeDateTime(value.toDateTime());
            return;
        default:
            // Any type not listed above needs an adapter; without one, writeRecord throws.
            writeRecord(value);
            return;
        }
    }

    void appendFloat64(double value)
    {
        char bytes[8];
        // The bits are stored unchanged in a fixed byte order, so the file does not depend on the
        // machine. As a tagged integer, 7 becomes the tag 1 and then 00 00 00 00 00 00 1C 40.
        qToLittleEndian(std::bit_cast<quint64>(value), bytes);
        m_out.append(bytes, 8);
    }

    void appendLength(qsizetype length)
    {
        // Checked before narrowing: a length of 4,294,967,296 would otherwise be written as 0.
        if (quint64(length) > std::numeric_limits<quint32>::max())
            throw BoxStoreError("a text or list too long to be stored");
        char bytes[4];
        qToLittleEndian(quint32(length), bytes);
        m_out.append(bytes, 4);
    }

    void appendText(const QString &text)
    {
        const QByteArray utf8 = text.toUtf8();
        // The length counts UTF-8 bytes, not characters: "é" is stored with length 2.
        appendLength(utf8.size());
        m_out.append(utf8);
    }

    void writeTaggedInt(qint64 value)
    {
        // Both ends are included, since 2^53 itself is exact as a float64. 9,007,199,254,740,993,
        // one more, is the first positive value to take TagInt64.
        if (value >= -kMaxExactInt && value <= kMaxExactInt) {
            writeByte(TagInt);
            appendFloat64(double(value));
            return;
        }
        writeByte(TagInt64);
        char bytes[8];
        qToLittleEndian(value, bytes);
        m_out.append(bytes, 8);
    }

    void writeMap(const QVariantMap &map)
    {
        writeByte(TagMap);
        appendLength(map.size());
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            // Keys carry a string tag because the reader fetches them with readValue, like any
            // other value.
            writeByte(TagString);
            appendText(it.key());
            writeValue(it.value());
        }
    }

    void writeDateTime(const QDateTime &dateTime)
    {
        if (!dateTime.isValid())
            throw BoxStoreError("an invalid date-time cannot be stored");
        writeByte(TagDateTime);
        appendFloat64(double(dateTime.toMSecsSinceEpoch()));
        // Any other zone is kept as its instant and reads back as local time.
        writeByte(dateTime.timeSpec() == Qt::UTC ? 1 : 0);
    }

    void writeRecord(const QVariant &value)
    {
        // The adapter is found by the value's Qt type id, which is not stored. What goes to disk
        // is the adapter's own type id, within the tag.
        const auto found = m_adapters.find(value.metaType().id());
        if (found == m_adapters.end()) {
            const char *name = value.metaType().name();
            throw BoxStoreError(QStringLiteral("no box adapter is registered for the type %1")
                                    .arg(QString::fromLatin1(name ? name : "(unnamed)"))
                                    .toStdString());
        }
        const BoxTypeAdapter &adapter = *found->second;
        writeByte(quint8(TagFirstRecord + adapter.typeId()));
        // No length is written for the record, so a reader without its adapter cannot step over
        // it, and the whole entry fails to decode.
        adapter.write(*this, value);
    }

    QByteArray &m_out;
    const AdaptersByValueType &m_adapters;
    int m_depth = 0;
};

// Reads straight from the caller's bytes without copying them, so they have to outlive the reader.
// m_pos stays between m_begin and m_end because each read calls need before it advances.
class BlobReader final : public BoxReader {
public:
    BlobReader(const QByteArray &bytes, const AdaptersById &adapters)
        : m_begin(bytes.constData()), m_pos(m_begin), m_end(m_begin + bytes.size()), m_adapters(adapters)
    {
    }

    quint8 readByte() override
    {
        need(1);
        return quint8(*m_pos++);
    }

    qint64 readInt() override { return toInteger(readFloat64()); }
    double readDouble() override { return readFloat64(); }
    bool readBool() override { return readByte() != 0; }
    QString readString() override { return readText(); }

    QVariant readValue() override
    {
        if (m_depth > kMaxDepth)
            fail(QStringLiteral("values nested too deeply"));
        ++m_depth;
        QVariant value = readTagged();
        --m_depth;
        return value;
    }

    bool atEnd() const { return m_pos == m_end; }

private:
    [[noreturn]] void fail(const QString &what) const
    {
        throw BoxStoreError(
            QStringLiteral("malformed stored value at byte %1: %2").arg(m_pos - m_begin).arg(what).toStdString());
    }

    quint64 remaining() const { return quint64(m_end - m_pos); }

    void need(quint64 size) const
    {
        // The size is compared with what is left, not added to m_pos, so a huge length cannot push
        // the pointer past the end.
        if (size > remaining())
            throw BoxStoreError("Not enough bytes available.");
    }

    double readFloat64()
    {
        need(8);
        const auto bits = qFromLittleEndian<quint64>(m_pos);
        m_pos += 8;
        return std::bit_cast<double>(bits);
    }

    quint32 readLength()
    {
        need(4);
        const auto length = qFromLittleEndian<quint32>(m_pos);
        m_pos += 4;
        return length;
    }

    // A count of items that each take at least minimumBytes, checked against
    // what is left before anything is allocated for it.
    quint32 readCount(quint64 minimumBytes)
    {
        const quint32 count = readLength();
        // Dividing avoids the overflow a multiplication could bring. With 20 bytes left and at
        // least 4 per item, a count of 5 passes and 6 fails. minimumBytes must not be zero.
        if (count > remaining() / minimumBytes)
            throw BoxStoreError("Not enough bytes available.");
        return count;
    }

    // Integers are stored as float64: truncated, and clamped to the 64-bit
    // range, as the format's integers have always been read.
    qint64 toInteger(double value) const
    {
        if (!std::isfinite(value))
            fail(QStringLiteral("an integer that is not a finite number"));
        // This is 2^63. The largest qint64 has no exact double, so the test has to include
        // equality, while -2^63 is exact and fits, so the lower test does not. Within the range,
        // 2.9 gives 2 and -2.9 gives -2.
        if (value >= 9223372036854775808.0)
            return std::numeric_limits<qint64>::max();
        if (value < -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(value);
    }

    QString readText()
    {
        const quint32 size = readLength();
        need(size);
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = decoder.decode(QByteArrayView(m_pos, qsizetype(size)));
        if (decoder.hasError())
            fail(QStringLiteral("a text that is not valid UTF-8"));
        // Advanced after the check, so the error above names the byte where the text starts.
        m_pos += size;
        return text;
    }

    QVariant readTagged()
    {
        const quint8 tag = readByte();
        switch (tag) {
        case TagNull:
            return {};
        case TagInt:
            return QVariant(toInteger(readFloat64()));
        case TagDouble:
            return readFloat64();
        case TagBool:
            return readBool();
        case TagString:
            return readText();
        case TagStringList: {
            // Each text takes at least its 4-byte length, even when empty.
            const quint32 count = readCount(4);
            QStringList list;
            list.reserve(count);
            for (quint32 i = 0; i < count; ++i)
                list.append(readText());
            return list;
        }
        case TagList: {
            // The smallest item is a null, which is its tag byte alone.
            const quint32 count = readCount(1);
            QVariantList list;
            list.reserve(count);
            for (quint32 i = 0; i < count; ++i)
                list.append(readValue());
            return list;
        }
        case TagMap: {
            // An entry needs at least two tag bytes, one for the key and one for the value.
            const quint32 count = readCount(2);
            QVariantMap map;
            for (quint32 i = 0; i < count; ++i) {
                const QVariant key = readValue();
                if (key.metaType().id() != QMetaType::QString)
                    fail(QStringLiteral("a map key that is not a text"));
                // If a key occurs twice, the later value replaces the earlier one.
                map.insert(key.toString(), readValue());
            }
            return map;
        }
        case TagInt64: {
            need(8);
            const auto value = qFromLittleEndian<qint64>(m_pos);
            m_pos += 8;
            return QVariant(value);
        }
        case TagDateTime: {
            const double millis = readFloat64();
            const bool utc = readBool();
            // Tested before the conversion to qint64, which is undefined for NaN or a number out
            // of range.
            if (!std::isfinite(millis) || std::abs(millis) > kMaxDateTimeMillis)
                fail(QStringLiteral("a date-time out of range"));
            return QDateTime::fromMSecsSinceEpoch(qint64(millis), utc ? Qt::UTC : Qt::LocalTime);
        }
        default:
            break;
        }
        if (tag < TagFirstRecord) {
            // Steps back over the tag, so the message gives the tag's own position and not the
            // byte after it.
            --m_pos;
            fail(QStringLiteral("unknown value tag %1").arg(tag));
        }
        const int typeId = tag - TagFirstRecord;
        const auto found = m_adapters.find(typeId);
        if (found == m_adapters.end()) {
            --m_pos;
            fail(QStringLiteral("a record of type id %1, for which no adapter is registered").arg(typeId));
        }
        // The adapter continues on this reader from the byte after the tag, and its readValue
        // calls count towards the same nesting depth.
        return found->second->read(*this);
    }

    // Declared in this order because members are initialised in it, and m_pos and m_end are
    // computed from m_begin.
    const char *m_begin;
    const char *m_pos;
    const char *m_end;
    const AdaptersById &m_adapters;
    int m_depth = 0;
};
} // namespace

QByteArray box_codec::encode(const QVariant &value, const AdaptersByValueType &adapters)
{
    QByteArray bytes;
    BlobWriter writer(bytes, adapters);
    writer.writeValue(value);
    return bytes;
}

QVariant box_codec::decode(const QByteArray &bytes, const AdaptersById &adapters)
{
    BlobReader reader(bytes, adapters);
    // Empty input fails here, as the first tag byte is already missing.
    QVariant value = reader.readValue();
    // An entry is one value; anything after it means the entry (or the
    // adapter that read it) is not what was written.
    if (!reader.atEnd())
        throw BoxStoreError("malformed stored value: bytes left after the value");
    return value;
}
