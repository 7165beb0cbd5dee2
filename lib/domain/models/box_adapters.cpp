/*
 * Packs colours and icons into box records and hands the application's adapters to the store.
 * Colour and icon records carry no count or index bytes, so their values must be read in the order
 * in which they were written.
 */
#include "domain/models/box_adapters.h"

#include "box_store/box_store.h"
#include "domain/models/bookmark_adapters.h"
#include "domain/models/tracking_adapters.h"

QColor ColorAdapter::readRecord(BoxReader &reader) const
{
    const auto value = quint32(reader.readInt());
    // QColor takes red, green, blue, alpha, while the value has alpha on top: 0xFFFFD700 gives red
    // 255, green 215, blue 0 and alpha 255.
    return QColor((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF, (value >> 24) & 0xFF);
}

void ColorAdapter::writeRecord(BoxWriter &writer, const QColor &colour) const
{
    // rgba() is 0xAARRGGBB with 8-bit channels, exactly the stored form.
    writer.writeInt(qint64(colour.rgba()));
}

IconData IconDataAdapter::readRecord(BoxReader &reader) const
{
    IconData icon;
    icon.codePoint = reader.readInt();
    const QString family = reader.readString();
    const QString package = reader.readString();
    // Only a non-empty text sets the optional, so a missing family, written as an empty text, does
    // not come back as a present but empty one.
    if (!family.isEmpty())
        icon.fontFamily = family;
    if (!package.isEmpty())
        icon.fontPackage = package;
    return icon;
}

void IconDataAdapter::writeRecord(BoxWriter &writer, const IconData &icon) const
{
    writer.writeInt(icon.codePoint);
    writer.writeString(icon.fontFamily.value_or(QString()));
    writer.writeString(icon.fontPackage.value_or(QString()));
}

void registerBoxAdapters(BoxStore &store)
{
    store.registerAdapter(std::make_unique<ColorAdapter>());
    store.registerAdapter(std::make_unique<IconDataAdapter>());
    store.registerAdapter(std::make_unique<PrayerStreakAdapter>());
    store.registerAdapter(std::make_unique<AchievementAdapter>());
    store.registerAdapter(std::make_unique<BookmarkItemAdapter>());
    store.registerAdapter(std::make_unique<BookmarkCategoryAdapter>());
}
