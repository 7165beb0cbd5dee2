/*
 * Turns bookmarks and their categories into stored records and back. Reading takes two passes:
 * readFields collects the record's values by index, then readRecord picks out each field with a
 * type check, so the order in which fields were stored does not matter. The index numbers are the
 * format itself, so reading and writing a record must use the same ones.
 */
#include "domain/models/bookmark_adapters.h"

#include <QHash>

namespace {

using Fields = QHash<int, QVariant>;

Fields readFields(BoxReader &reader)
{
    Fields fields;
    const int count = reader.readByte();
    for (int i = 0; i < count; ++i) {
        // The index gets its own statement because C++ does not fix the evaluation order of call
        // arguments, and this byte must be taken before the value.
        const int index = reader.readByte();
        fields.insert(index, reader.readValue());
    }
    return fields;
}

// An absent index yields an invalid variant, so a missing field and a mistyped one end in the same
// BoxStoreError. The type must match exactly; nothing is converted.
QVariant field(const Fields &fields, int index, QMetaType::Type type, const char *record)
{
    const QVariant value = fields.value(index);
    if (!value.isValid() || value.metaType().id() != type)
        throw BoxStoreError(std::string("type error: field ") + std::to_string(index) + " of " + record
                            + " is missing or of the wrong kind");
    return value;
}

QString text(const Fields &f, int index, const char *record) { return field(f, index, QMetaType::QString, record).toString(); }
QDateTime time(const Fields &f, int index, const char *record) { return field(f, index, QMetaType::QDateTime, record).toDateTime(); }

void writeField(BoxWriter &writer, int index, const QVariant &value)
{
    writer.writeByte(quint8(index));
    writer.writeValue(value);
}

} // namespace

BookmarkItem BookmarkItemAdapter::readRecord(BoxReader &reader) const
{
    const Fields f = readFields(reader);
    const char *record = "BookmarkItem";
    return BookmarkItem{text(f, 0, record), text(f, 1, record), text(f, 2, record), text(f, 3, record),
                        text(f, 4, record), text(f, 5, record), time(f, 6, record)};
}

void BookmarkItemAdapter::writeRecord(BoxWriter &writer, const BookmarkItem &item) const
{
    // Must equal the number of writeField calls: with 6 here, readFields would stop after index 5
    // and field 6 would throw on reading.
    writer.writeByte(7);
    writeField(writer, 0, item.id);
    writeField(writer, 1, item.type);
    writeField(writer, 2, item.contentId);
    writeField(writer, 3, item.categoryId);
    writeField(writer, 4, item.title);
    writeField(writer, 5, item.collectionName);
    writeField(writer, 6, item.createdAt);
}

BookmarkCategory BookmarkCategoryAdapter::readRecord(BoxReader &reader) const
{
    const Fields f = readFields(reader);
    const char *record = "BookmarkCategory";
    return BookmarkCategory{text(f, 0, record), text(f, 1, record),
                            field(f, 2, QMetaType::LongLong, record).toLongLong(),
                            field(f, 3, QMetaType::Bool, record).toBool(), time(f, 4, record)};
}

void BookmarkCategoryAdapter::writeRecord(BoxWriter &writer, const BookmarkCategory &category) const
{
    writer.writeByte(5);
    writeField(writer, 0, category.id);
    writeField(writer, 1, category.name);
    writeField(writer, 2, category.iconCodePoint);
    writeField(writer, 3, category.isDefault);
    writeField(writer, 4, category.createdAt);
}
