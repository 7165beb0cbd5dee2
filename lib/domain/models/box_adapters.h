#pragma once

#include <QColor>

#include "box_store/box_type_adapter.h"
#include "domain/models/icon_data.h"

class BoxStore;

// A colour as one integer: its 32-bit ARGB value.
class ColorAdapter : public TypedBoxAdapter<QColor> {
public:
    static constexpr int kTypeId = 200;
    int typeId() const override { return kTypeId; }

protected:
    QColor readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const QColor &colour) const override;
};

// An icon as its code point, font family and font package; an empty text
// stands for "none".
class IconDataAdapter : public TypedBoxAdapter<IconData> {
public:
    static constexpr int kTypeId = 201;
    int typeId() const override { return kTypeId; }

protected:
    IconData readRecord(BoxReader &reader) const override;
    void writeRecord(BoxWriter &writer, const IconData &icon) const override;
};

// Registers every record adapter of the application, in the fixed order of
// start-up. Type ids are stored with the records and never change.
void registerBoxAdapters(BoxStore &store);
