#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

#include "domain/models/quran/quran_record_errors.h"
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
    // The same from anything that answers value(key) (a table row read in place).
    template <typename Row>
    static QuranWord fromRow(const Row &row);
    OrderedVariantMap toJson() const;

    friend bool operator==(const QuranWord &, const QuranWord &) = default;
};

// A word's meaning as stored: a text, a map holding "text", or "{}" for none.
std::optional<QString> quranWordTranslation(const QVariant &value);

template <typename Row>
QuranWord QuranWord::fromRow(const Row &row)
{
    using namespace quran_fields;
    QuranWord word;
    word.id = integer(row, QStringLiteral("id"), 0);
    word.position = integer(row, QStringLiteral("position"), 0);
    word.audioUrl = optionalText(row, QStringLiteral("audio_url"));
    word.charTypeName = text(row, QStringLiteral("char_type_name"), QStringLiteral("word"));
    word.codeV2 = text(row, QStringLiteral("code_v2"), QString());
    word.textUthmani = text(row, QStringLiteral("text_uthmani"), QString());
    word.textQpcHafs = text(row, QStringLiteral("text_qpc_hafs"), QString());
    word.pageNumber = integer(row, QStringLiteral("page_number"), 1);
    word.lineNumber = integer(row, QStringLiteral("line_number"), 1);
    word.verseKey = text(row, QStringLiteral("verse_key"), QString());
    word.translation = quranWordTranslation(QVariant(row.value(QStringLiteral("translation"))));
    if (!word.translation)
        word.translation = quranWordTranslation(QVariant(row.value(QStringLiteral("translation_en"))));
    return word;
}
