#pragma once

#include "box_store/box_type_adapter.h"
#include "domain/models/bookmark.h"

// Both write a record as a count byte, then for each field its index byte and
// its tagged value. Reading keeps the last value of a repeated index, skips
// indexes beyond the record's fields, and fails when a field is missing or of
// another kind.
class BookmarkItemAdapter : public TypedBoxAdapter<BookmarkItem> {
public:
    static constexpr int kTypeId = 10;
    int typeId() const override { return kTypeId; }

protected:
    BookmarkItem readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const BookmarkItem &item) const override;
};

class BookmarkCategoryAdapter : public TypedBoxAdapter<BookmarkCategory> {
public:
    static constexpr int kTypeId = 11;
    int typeId() const override { return kTypeId; }

protected:
    BookmarkCategory readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const BookmarkCategory &category) const override;
};
