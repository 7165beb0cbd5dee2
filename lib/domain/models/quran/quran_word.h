#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "utils/ordered_variant_map.h"

// One glyph of the mushaf: a word of an ayah or a mark beside it (the ayah's
// end marker).
struct QuranWord {
    qint64 id = 0;
    // From 1 inside the ayah.
    qint64 position = 0;
    std::optional<QString> audioUrl;
    // "word" for a word; anything else is a non-word glyph.
    QString charTypeName = QStringLiteral("word");
    // The glyph in its page's mushaf font; empty when none is known.
    QString codeV2;
    QString textUthmani;
    // The text written for the Quran face.
    QString textQpcHafs;
    qint64 pageNumber = 1;
    qint64 lineNumber = 1;
    std::optional<QString> translation;
    std::optional<QString> transliteration;
    QString verseKey;

    bool isWord() const { return charTypeName == QLatin1String("word"); }

    // A pack row (or a map toJson wrote). Missing keys take their defaults;
    // a value of the wrong kind throws QuranRecordTypeError.
    static QuranWord fromSupabase(const QVariantMap &row);
    OrderedVariantMap toJson() const;

    friend bool operator==(const QuranWord &, const QuranWord &) = default;
};
