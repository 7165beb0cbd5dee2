#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <stdexcept>

// Raised for a store that cannot be opened or written, a value that cannot be
// encoded (a type without adapter) and a stored record that cannot be read.
class BoxStoreError : public std::runtime_error {
public:
    explicit BoxStoreError(const std::string &message, bool damaged = false)
        : std::runtime_error(message), m_damaged(damaged)
    {
    }
    // The store's file is there but cannot be read as the store (not a
    // database, damaged, or of another shape), as opposed to a folder that
    // cannot be made, a full disk or a file held by another process.
    bool damaged() const { return m_damaged; }

private:
    bool m_damaged;
};

// Writes the fields of one record, in order, in the store's own encodings.
//
// The value encoding never changes: every adapter lays its record out as a
// sequence of these fields, and records already on disk must read back (all
// little-endian). Untagged primitives: writeByte = 1 byte;
// writeInt = the value as an IEEE-754 float64 (8 bytes; exact up to 2^53);
// writeDouble = float64; writeBool = 1 byte (1/0, any non-zero reads true);
// writeString = uint32 byte length + UTF-8 bytes.
// writeValue writes one tag byte and then: 0 null (nothing); 1 integer
// (float64, read back truncated to an integer); 2 double (float64); 3 bool
// (1 byte); 4 string (uint32 length + UTF-8); 9 string list (uint32 count,
// then each uint32 length + UTF-8); 10 list (uint32 count, tagged values);
// 11 map (uint32 count, tagged key and tagged value each); 18 date-time
// (milliseconds since the epoch as float64, then 1 byte: 1 for UTC, else 0);
// 32 + type id: a record of that adapter, its fields following. Integers
// beyond 2^53 in magnitude use tag 17 (int64, 8 bytes) so they stay exact.
class BoxWriter {
public:
    virtual ~BoxWriter() = default;
    virtual void writeByte(quint8 value) = 0;
    virtual void writeInt(qint64 value) = 0;
    virtual void writeDouble(double value) = 0;
    virtual void writeBool(bool value) = 0;
    virtual void writeString(const QString &value) = 0;
    // Any value the store can hold: null, bool, integer, double, text, list
    // of texts, list, string-keyed map, date-time (QDateTime, millisecond
    // precision, local or UTC), or a record of a registered adapter.
    virtual void writeValue(const QVariant &value) = 0;
};

// Reads the fields back in the order they were written. Every read throws
// BoxStoreError when the stored bytes do not hold what is asked for.
class BoxReader {
public:
    virtual ~BoxReader() = default;
    // Running out of data throws BoxStoreError("Not enough bytes available.").
    virtual quint8 readByte() = 0;
    virtual qint64 readInt() = 0;
    virtual double readDouble() = 0;
    virtual bool readBool() = 0;
    virtual QString readString() = 0;
    virtual QVariant readValue() = 0;
};

// Turns one record type into fields and back. The type id is stored with
// every record, so it must never change once records exist.
class BoxTypeAdapter {
public:
    virtual ~BoxTypeAdapter() = default;
    virtual int typeId() const = 0;
    virtual QMetaType valueType() const = 0;
    virtual QVariant read(BoxReader &reader) const = 0;
    virtual void write(BoxWriter &writer, const QVariant &value) const = 0;
};

// An adapter for the value type T (registered with Q_DECLARE_METATYPE or a
// Qt type such as QColor).
template <typename T>
class TypedBoxAdapter : public BoxTypeAdapter {
public:
    QMetaType valueType() const final { return QMetaType::fromType<T>(); }
    QVariant read(BoxReader &reader) const final { return QVariant::fromValue(readRecord(reader)); }
    void write(BoxWriter &writer, const QVariant &value) const final { writeRecord(writer, value.value<T>()); }

protected:
    virtual T readRecord(BoxReader &reader) const = 0;
    virtual void writeRecord(BoxWriter &writer, const T &value) const = 0;
};
