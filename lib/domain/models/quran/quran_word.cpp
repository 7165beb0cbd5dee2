/*
 * Reduces the stored forms of a word's meaning to one optional text and writes a word back as a
 * map under the keys that fromRow reads. The meaning goes out in the map form, which
 * quranWordTranslation unwraps when the word is read again.
 */
#include "domain/models/quran/quran_word.h"


// A word's meaning arrives as a text, as a map holding "text", or as the
// text "{}" that an empty map was once stored as.
std::optional<QString> quranWordTranslation(const QVariant &value)
{
    if (quran_fields::isAbsent(value))
        return std::nullopt;
    const int type = value.metaType().id();
    // OrderedVariantMap is not a built-in Qt type, so it has no QMetaType constant to compare an
    // id with; the meta type itself is compared.
    const bool ordered = value.metaType() == QMetaType::fromType<OrderedVariantMap>();
    if (type == QMetaType::QVariantMap || ordered) {
        const QVariant text = ordered ? value.value<OrderedVariantMap>().value(QStringLiteral("text"))
                                      : value.toMap().value(QStringLiteral("text"));
        // An empty text counts as no meaning. That matters to fromRow, which tries
        // "translation_en" only when "translation" gave nothing.
        if (text.metaType().id() == QMetaType::QString && !text.toString().isEmpty())
            return text.toString();
        return std::nullopt;
    }
    if (type == QMetaType::QString) {
        const QString text = value.toString();
        if (!text.isEmpty() && text != QLatin1String("{}"))
            return text;
    }
    return std::nullopt;
}

QuranWord QuranWord::fromSupabase(const QVariantMap &row)
{
    return fromRow(row);
}

OrderedVariantMap QuranWord::toJson() const
{
    // An unset text becomes an invalid QVariant, which isAbsent recognises, so it reads back as
    // unset and not as an empty text.
    const auto optional = [](const std::optional<QString> &value) { return value ? QVariant(*value) : QVariant(); };
    QVariant meaning;
    if (translation)
        meaning = QVariantMap{{QStringLiteral("text"), *translation}};
    return OrderedVariantMap{
        {QStringLiteral("id"), id},
        {QStringLiteral("position"), position},
        {QStringLiteral("audio_url"), optional(audioUrl)},
        {QStringLiteral("char_type_name"), charTypeName},
        {QStringLiteral("code_v2"), codeV2},
        {QStringLiteral("text_uthmani"), textUthmani},
        {QStringLiteral("text_qpc_hafs"), textQpcHafs},
        {QStringLiteral("page_number"), pageNumber},
        {QStringLiteral("line_number"), lineNumber},
        {QStringLiteral("verse_key"), verseKey},
        {QStringLiteral("translation"), meaning},
        {QStringLiteral("transliteration"), QVariant()},
    };
}
