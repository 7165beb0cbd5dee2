#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QString>

// A saved du'a, feeling du'a, hadith or Quran ayah.
struct BookmarkItem {
    QString id;           // "bookmark_" + creation time in ms, also the entry's key
    QString type;         // "dua", "feeling_dua", "hadith" or "quran_ayah"
    QString contentId;    // the content's id, or a verse key such as "2:255"
    QString categoryId;
    QString title;
    QString collectionName;
    QDateTime createdAt;  // local time

    friend bool operator==(const BookmarkItem &, const BookmarkItem &) = default;
};
Q_DECLARE_METATYPE(BookmarkItem)

// A named group of bookmarks.
struct BookmarkCategory {
    QString id;           // "favorites", "read_later" or "category_" + creation time in ms
    QString name;
    qint64 iconCodePoint = 0; // in the MaterialIcons font
    bool isDefault = false;
    QDateTime createdAt;  // local time

    friend bool operator==(const BookmarkCategory &, const BookmarkCategory &) = default;
};
Q_DECLARE_METATYPE(BookmarkCategory)
