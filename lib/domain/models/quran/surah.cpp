/*
 * Supplies the English meaning of a chapter's name from a fixed table and derives two facts about
 * a juz from its stored mapping of chapters to ayah ranges. The table lookup stands alone, while
 * both Juz methods turn the mapping's text keys into numbers with the same decimal parser. They
 * differ on a bad key: firstChapter lets the exception out to its caller, whereas getDescription
 * catches it and answers with an empty string.
 */
#include "domain/models/quran/surah.h"

#include <algorithm>
#include <array>
#include <exception>

#include "domain/models/quran/quran_record_errors.h"

QString Surah::meaningOf(int number)
{
    // Row i holds chapter i + 1, so the order of the entries is itself data: two swapped lines
    // would exchange their meanings without a compile error. The array is built on the first call
    // and kept for later ones.
    static const std::array<QString, 114> meanings = {
        QStringLiteral("The Opening"),
        QStringLiteral("The Cow"),
        QStringLiteral("Family of Imran"),
        QStringLiteral("The Women"),
        QStringLiteral("The Table Spread"),
        QStringLiteral("The Cattle"),
        QStringLiteral("The Heights"),
        QStringLiteral("The Spoils of War"),
        QStringLiteral("The Repentance"),
        QStringLiteral("Jonah"),
        QStringLiteral("Hud"),
        QStringLiteral("Joseph"),
        QStringLiteral("The Thunder"),
        QStringLiteral("Abraham"),
        QStringLiteral("The Rocky Tract"),
        QStringLiteral("The Bee"),
        QStringLiteral("The Night Journey"),
        QStringLiteral("The Cave"),
        QStringLiteral("Mary"),
        QStringLiteral("Ta-Ha"),
        QStringLiteral("The Prophets"),
        QStringLiteral("The Pilgrimage"),
        QStringLiteral("The Believers"),
        QStringLiteral("The Light"),
        QStringLiteral("The Criterion"),
        QStringLiteral("The Poets"),
        QStringLiteral("The Ant"),
        QStringLiteral("The Stories"),
        QStringLiteral("The Spider"),
        QStringLiteral("The Romans"),
        QStringLiteral("Luqman"),
        QStringLiteral("The Prostration"),
        QStringLiteral("The Combined Forces"),
        QStringLiteral("Sheba"),
        QStringLiteral("Originator"),
        QStringLiteral("Ya Sin"),
        QStringLiteral("Those who set the Ranks"),
        QStringLiteral("The Letter \"Saad\""),
        QStringLiteral("The Troops"),
        QStringLiteral("The Forgiver"),
        QStringLiteral("Explained in Detail"),
        QStringLiteral("The Consultation"),
        QStringLiteral("The Ornaments of Gold"),
        QStringLiteral("The Smoke"),
        QStringLiteral("The Crouching"),
        QStringLiteral("The Wind-Curved Sandhills"),
        QStringLiteral("Muhammad"),
        QStringLiteral("The Victory"),
        QStringLiteral("The Rooms"),
        QStringLiteral("The Letter \"Qaf\""),
        QStringLiteral("The Winnowing Winds"),
        QStringLiteral("The Mount"),
        QStringLiteral("The Star"),
        QStringLiteral("The Moon"),
        QStringLiteral("The Beneficent"),
        QStringLiteral("The Inevitable"),
        QStringLiteral("The Iron"),
        QStringLiteral("The Pleading Woman"),
        QStringLiteral("The Exile"),
        QStringLiteral("She that is to be examined"),
        QStringLiteral("The Ranks"),
        QStringLiteral("The Congregation, Friday"),
        QStringLiteral("The Hypocrites"),
        QStringLiteral("The Mutual Disillusion"),
        QStringLiteral("The Divorce"),
        QStringLiteral("The Prohibition"),
        QStringLiteral("The Sovereignty"),
        QStringLiteral("The Pen"),
        QStringLiteral("The Reality"),
        QStringLiteral("The Ascending Stairways"),
        QStringLiteral("Noah"),
        QStringLiteral("The Jinn"),
        QStringLiteral("The Enshrouded One"),
        QStringLiteral("The Cloaked One"),
        QStringLiteral("The Resurrection"),
        QStringLiteral("The Man"),
        QStringLiteral("The Emissaries"),
        QStringLiteral("The Tidings"),
        QStringLiteral("Those who drag forth"),
        QStringLiteral("He Frowned"),
        QStringLiteral("The Overthrowing"),
        QStringLiteral("The Cleaving"),
        QStringLiteral("The Defrauding"),
        QStringLiteral("The Sundering"),
        QStringLiteral("The Mansions of the Stars"),
        QStringLiteral("The Nightcommer"),
        QStringLiteral("The Most High"),
        QStringLiteral("The Overwhelming"),
        QStringLiteral("The Dawn"),
        QStringLiteral("The City"),
        QStringLiteral("The Sun"),
        QStringLiteral("The Night"),
        QStringLiteral("The Morning Hours"),
        QStringLiteral("The Relief"),
        QStringLiteral("The Fig"),
        QStringLiteral("The Clot"),
        QStringLiteral("The Power"),
        QStringLiteral("The Clear Proof"),
        QStringLiteral("The Earthquake"),
        QStringLiteral("The Courser"),
        QStringLiteral("The Calamity"),
        QStringLiteral("The Rivalry in World Increase"),
        QStringLiteral("The Declining Day"),
        QStringLiteral("The Traducer"),
        QStringLiteral("The Elephant"),
        QStringLiteral("Quraysh"),
        QStringLiteral("The Small kindnesses"),
        QStringLiteral("The Abundance"),
        QStringLiteral("The Disbelievers"),
        QStringLiteral("The Divine Support"),
        QStringLiteral("The Palm Fiber"),
        QStringLiteral("The Sincerity"),
        QStringLiteral("The Daybreak"),
        QStringLiteral("Mankind"),
    };
    // Checked while the number is still signed: for 0, number - 1 would turn into a huge size_t
    // and index far outside the array. With the check, chapter 2 reads index 1, "The Cow".
    if (number < 1 || number > int(meanings.size()))
        return QString();
    return meanings[std::size_t(number - 1)];
}

int Juz::firstChapter() const
{
    if (verseMapping.isEmpty())
        return 1;
    // Seeds the minimum with the first key, which exists because an empty mapping has returned
    // already.
    int smallest = quran_fields::decimal(verseMapping.first().first, "a juz's chapter");
    // Compares numbers, not text: as strings "10" sorts before "9", but here the keys 9 and 10
    // give 9. The mapping need not be sorted by chapter, so every key is parsed, and one malformed
    // key anywhere makes the call throw.
    for (const auto &[chapter, range] : verseMapping)
        smallest = std::min(smallest, quran_fields::decimal(chapter, "a juz's chapter"));
    return smallest;
}

QString Juz::getDescription(const QList<Surah> &chapters) const
{
    if (verseMapping.isEmpty())
        return QString();
    try {
        // The fallbacks below call first() and last(), which are undefined on an empty list.
        if (chapters.isEmpty())
            return QString();
        // Finds the chapter by its number, not by its position, so a partial or reordered list
        // works. When no chapter has that number the fallback is used; the result is a copy.
        const auto chapterNamed = [&](const QString &key, const Surah &fallback) {
            const int number = quran_fields::decimal(key, "a juz's chapter");
            const auto found = std::find_if(chapters.cbegin(), chapters.cend(),
                                            [number](const Surah &surah) { return surah.number == number; });
            return found != chapters.cend() ? *found : fallback;
        };
        // First and last mean stored order here, unlike firstChapter, which seeks the smallest
        // number. With a single entry both refer to the same pair.
        const auto &[firstKey, firstRange] = verseMapping.first();
        const auto &[lastKey, lastRange] = verseMapping.last();
        // An unmatched first key takes the first listed chapter and an unmatched last key the last
        // listed one, so the text still names two chapters.
        const Surah opening = chapterNamed(firstKey, chapters.first());
        const Surah closing = chapterNamed(lastKey, chapters.last());
        // Takes what precedes the first hyphen, and on the next line what follows the last: "1-7"
        // and then "1-141" yield 1 and 141. A range without a hyphen comes back whole from both.
        const QString openingAyah = firstRange.section(QLatin1Char('-'), 0, 0);
        const QString closingAyah = lastRange.section(QLatin1Char('-'), -1);
        return opening.name + QLatin1Char(' ') + openingAyah + QStringLiteral(" \u2192 ") + closing.name +
               QLatin1Char(' ') + closingAyah;
    } catch (const std::exception &) {
        // A subtitle that cannot be made is left out.
        return QString();
    }
}
