#include "domain/models/quran/quran_word.h"

#include "domain/models/quran/quran_record_errors.h"

namespace {

// A word's meaning arrives as a text, as a map holding "text", or as the
// text "{}" that an empty map was once stored as.
std::optional<QString> extractTranslation(const QVariant &value)
{
    if (quran_fields::isAbsent(value))
        return std::nullopt;
    const int type = value.metaType().id();
    const bool ordered = value.metaType() == QMetaType::fromType<OrderedVariantMap>();
    if (type == QMetaType::QVariantMap || ordered) {
        const QVariant text = ordered ? value.value<OrderedVariantMap>().value(QStringLiteral("text"))
                                      : value.toMap().value(QStringLiteral("text"));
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

} // namespace

QuranWord QuranWord::fromSupabase(const QVariantMap &row)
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
    word.translation = extractTranslation(row.value(QStringLiteral("translation")));
    if (!word.translation)
        word.translation = extractTranslation(row.value(QStringLiteral("translation_en")));
    return word;
}

OrderedVariantMap QuranWord::toJson() const
{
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
