#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

// A du'a category of the du'a pack, named exactly as stored; a number in the
// name orders the categories on screen.
struct DuaCategory {
    QString name;

    friend bool operator==(const DuaCategory &, const DuaCategory &) = default;
};
Q_DECLARE_METATYPE(DuaCategory)

// One du'a of a category. Its id, in decimal, is what a "dua" bookmark keeps.
struct Dua {
    std::optional<qint64> id;
    QString category;
    std::optional<QString> title;
    std::optional<QString> arabic;
    std::optional<QString> translation;
    std::optional<QString> transliteration;
    std::optional<QString> reference;
    std::optional<QString> hadithArabic;
    std::optional<QString> virtue;
    std::optional<QString> explanation;

    friend bool operator==(const Dua &, const Dua &) = default;
};
Q_DECLARE_METATYPE(Dua)

// A du'a for a feeling: its id, title, Arabic and translation are always
// there (the title and Arabic may be empty).
struct FeelingDua {
    qint64 id = 0;
    QString title;
    QString arabic;
    std::optional<QString> transliteration;
    QString translation;
    std::optional<QString> reference;
    std::optional<QString> hadithArabic;
    std::optional<QString> virtue;
    std::optional<QString> explanation;

    friend bool operator==(const FeelingDua &, const FeelingDua &) = default;
};
Q_DECLARE_METATYPE(FeelingDua)
