/*
 * Holds the timeline's events as one constant list and finds an event's position by its id. all()
 * builds the list on its first call and hands out the same object afterwards; indexOf() walks that
 * same list, so a position it finds is a valid index into what all() returns. Nothing changes the
 * list once it is built, so positions and references hold for as long as the program's static
 * objects live.
 */
#include "domain/models/seerah_event.h"

// The order of the entries is the only chronology: labels such as "Age 40" and "Year 2 AH" use
// different scales, and no code here sorts them. Only birth and hijrah carry an era, as the first
// events of their periods. An event put in front of either one within the same period has to take
// over its heading, or the heading would appear after an event that belongs under it.
const QList<SeerahEvent> &SeerahEvent::all()
{
    // Each entry is filled by position, in the order in which the struct declares its fields.
    // Eight of the nine are QString, so swapping two neighbouring texts still compiles and shows
    // up only as text in the wrong place. A {} in a text slot is an empty string and has to stay,
    // since dropping it would shift the values behind it into the wrong fields.
    static const QList<SeerahEvent> events{
        {
            QStringLiteral("birth"),
            QStringLiteral("Meccan Period · 570–622 CE"),
            QStringLiteral("Year of the Elephant"),
            QStringLiteral("Birth in Makkah"),
            QStringLiteral("The Prophet is born in Makkah, into his clan of the Quraysh."),
            {
                QStringLiteral("He was born in Makkah in the Year of the Elephant, named after the Abyssinian army "
                               "that marched on the city with war elephants that year to destroy the Kaaba, and "
                               "was turned back before it reached it."),
                QStringLiteral("His father died before he was born and his mother when he was six. He was raised "
                               "by his grandfather and, after his grandfather's death, by his uncle."),
            },
            {},
            {},
            {},
        },
        {
            QStringLiteral("first_revelation"),
            {},
            QStringLiteral("Age 40"),
            QStringLiteral("The First Revelation"),
            QStringLiteral("The angel comes to him in the Cave of Hira and reveals the first verses of Surah "
                           "Al-Alaq."),
            {
                QStringLiteral("At the age of forty, the Prophet had long taken to spending periods of solitude in "
                               "the Cave of Hira, a small cavern in the mountain of Jabal an-Nour overlooking "
                               "Makkah. It was here that his life, and the course of history, changed forever."),
                QStringLiteral("The angel came to him and commanded him to read. He answered that he could not "
                               "read. The angel held him tightly, let him go and gave the command again, then "
                               "recited to him the first verses of the Qur'an to be revealed."),
                QStringLiteral("Shaken, he went home to his wife, who comforted him and became the first person to "
                               "accept his message."),
            },
            QStringLiteral("اقْرَأْ بِاسْمِ رَبِّكَ الَّذِي خَلَقَ"),
            QStringLiteral("Read, in the name of your Lord who created."),
            QStringLiteral("Surah Al-Alaq, 96:1"),
        },
        {
            QStringLiteral("isra_miraj"),
            {},
            QStringLiteral("Age 51"),
            QStringLiteral("The Night Journey (Isra and Mi'raj)"),
            QStringLiteral("A miraculous night journey from Makkah to Jerusalem, then through the heavens."),
            {
                QStringLiteral("In a single night, the Prophet was taken from the Sacred Mosque in Makkah to the "
                               "Farthest Mosque in Jerusalem (the Isra), and from there ascended through the "
                               "heavens (the Mi'raj)."),
                QStringLiteral("The journey came in one of the hardest times of his mission, after the deaths of "
                               "his wife and of his uncle, and it is remembered as comfort and reassurance in the "
                               "midst of hardship."),
            },
            {},
            {},
            {},
        },
        {
            QStringLiteral("hijrah"),
            QStringLiteral("Medinan Period · 622–632 CE"),
            QStringLiteral("Age 53"),
            QStringLiteral("The Hijrah to Madinah"),
            QStringLiteral("Emigration from Makkah to Yathrib, marking the start of the Islamic calendar."),
            {
                QStringLiteral("Facing intensifying persecution in Makkah, the Prophet and his companions emigrated "
                               "to the city of Yathrib, which was afterwards renamed Madinah (\"the City\") in his "
                               "honor."),
                QStringLiteral("This migration, the Hijrah, marks the beginning of the Islamic lunar calendar and "
                               "the founding of the first Muslim community with its own social and political "
                               "structure."),
            },
            {},
            {},
            {},
        },
        {
            QStringLiteral("badr"),
            {},
            QStringLiteral("Year 2 AH"),
            QStringLiteral("The Battle of Badr"),
            QStringLiteral("The first major battle between the Muslims and the Quraysh of Makkah."),
            {
                QStringLiteral("A small, poorly-equipped Muslim force met a much larger Meccan army at the wells of "
                               "Badr. The Muslims' victory is described in the Qur'an as a decisive turning point "
                               "that strengthened the young community in Madinah."),
            },
            {},
            {},
            {},
        },
        {
            QStringLiteral("conquest"),
            {},
            QStringLiteral("Year 8 AH"),
            QStringLiteral("The Conquest of Makkah"),
            QStringLiteral("The Prophet returns to Makkah peacefully, and grants a general amnesty to its people."),
            {
                QStringLiteral("After years of conflict, the Prophet entered Makkah at the head of a large but "
                               "largely unopposed force. Rather than seeking retribution against those who had "
                               "once persecuted him, he declared a general amnesty for the city's inhabitants."),
                QStringLiteral("The idols surrounding the Kaaba were removed, restoring it as a place of worship "
                               "dedicated to the oneness of God."),
            },
            {},
            {},
            {},
        },
        {
            QStringLiteral("farewell"),
            {},
            QStringLiteral("Year 10 AH"),
            QStringLiteral("The Farewell Sermon"),
            QStringLiteral("A final address delivered during his last pilgrimage, outlining core principles for "
                           "the community."),
            {
                QStringLiteral("During his only complete pilgrimage to Makkah, the Prophet delivered a sermon to a "
                               "vast gathering of pilgrims, affirming the sanctity of life and property, the "
                               "equality of all people, and the rights owed between spouses."),
                QStringLiteral("He passed away a few months later in Madinah, in the year 11 AH."),
            },
            {},
            {},
            {},
        },
    };
    // Only first_revelation fills the three quotation fields, so hasQuote() is true for that entry
    // alone. That method looks at the Arabic text only: an entry given just a translation and a
    // reference would count as having no quotation. In the paragraph lists a comma between
    // QStringLiteral calls starts a new paragraph, while adjacent pieces inside one call join up,
    // so a piece that continues needs its own trailing space.
    return events;
}

// Compares ids exactly, including case: "badr" gives 4, "Badr" gives -1. The result depends on the
// order of the entries, so it is no lasting substitute for the id: an event inserted before badr
// would move it to 5.
int SeerahEvent::indexOf(const QString &id)
{
    const QList<SeerahEvent> &events = all();
    // Counts in the list's own size type; narrowing to int on return loses nothing for a list this
    // short.
    for (qsizetype i = 0; i < events.size(); ++i) {
        if (events.at(i).id == id)
            return int(i);
    }
    // Reached for an id not in the list, the empty one included, since no entry has an empty id.
    // Callers must test for -1 before using the result as an index.
    return -1;
}
