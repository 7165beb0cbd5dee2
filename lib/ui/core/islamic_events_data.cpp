/*
 * Holds the table of fixed yearly Hijri occasions and the small map that looks them up. The map is
 * a list of key and event pairs in the order they were written, so going through it follows the
 * calendar, which a hash would not keep. Callers build a key from month and day with key() and
 * pass it to value(), which gives null for a day without an event.
 */
#include "ui/core/islamic_events_data.h"

#include <algorithm>

// The pointer leads into the map's own list, so it is good only as long as the map lives; for the
// map of fixedEvents that is the whole run.
const IslamicEvent *IslamicEventMap::value(const QString &key) const
{
    // A scan from the front: with so few entries it costs little, and of two equal keys the first
    // would win.
    const auto found =
        std::find_if(m_entries.begin(), m_entries.end(), [&key](const Entry &entry) { return entry.first == key; });
    return found == m_entries.end() ? nullptr : &found->second;
}

QStringList IslamicEventMap::keys() const
{
    // The keys come in list order, not sorted as text, which would put 10-1 before 3-12.
    QStringList result;
    for (const Entry &entry : m_entries)
        result.append(entry.first);
    return result;
}

QString IslamicEventMap::key(int hijriMonth, int hijriDay)
{
    // Month 1 and day 10 give 1-10. The numbers are not checked: month 0 simply makes a key that
    // the fixed table does not hold.
    return QString::number(hijriMonth) + u'-' + QString::number(hijriDay);
}

const IslamicEventMap &IslamicEventsData::fixedEvents()
{
    // Colours from the Material Design colour palette (shade 500, red accent
    // A200); Eid al-Adha keeps its own deep red.
    const QColor purple = QColor::fromRgba(0xFF9C27B0u);
    // fromRgba reads 0xAARRGGBB, so this one is opaque with red 255, green 152 and blue 0.
    const QColor orange = QColor::fromRgba(0xFFFF9800u);
    const QColor blueGrey = QColor::fromRgba(0xFF607D8Bu);
    const QColor teal = QColor::fromRgba(0xFF009688u);
    const QColor indigo = QColor::fromRgba(0xFF3F51B5u);
    const QColor green = QColor::fromRgba(0xFF4CAF50u);
    const QColor amber = QColor::fromRgba(0xFFFFC107u);
    const QColor deepRed = QColor::fromRgba(0xFFC62828u);
    const QColor redAccent = QColor::fromRgba(0xFFFF5252u);

    // Made once, on the first call. The entries must stay in calendar order, since the map never
    // sorts them. The two flags closing each entry are isSunnah and isWeekly. A key stands for a
    // single day, so an occasion of several days needs an entry for each, as 12-11 to 12-13 show.
    static const IslamicEventMap events({
        {QStringLiteral("1-1"),
         {QStringLiteral("Islamic New Year"),
          QStringLiteral("The beginning of the new Hijri year. Culturally observed; not a prescribed day of worship."),
          purple, false, false}},
        {QStringLiteral("1-10"),
         {QStringLiteral("Ashura"),
          QStringLiteral("Recommended to fast. The Prophet ﷺ fasted this day and said it expiates the sins of the "
                         "previous year (Sahih Muslim 1162)."),
          orange, true, false}},
        {QStringLiteral("3-12"),
         {QStringLiteral("Mawlid al-Nabi"),
          QStringLiteral("Observed as the Prophet's ﷺ birthday. Viewpoints vary; not established as a worship "
                         "festival in Sahih texts."),
          blueGrey, false, false}},
        {QStringLiteral("9-1"),
         {QStringLiteral("Ramadan Start"),
          QStringLiteral("The blessed month of fasting begins. 'When Ramadan enters, the gates of Paradise are "
                         "opened...' (Sahih al-Bukhari 1899)."),
          teal, true, false}},
        {QStringLiteral("9-17"),
         {QStringLiteral("Battle of Badr"),
          QStringLiteral("The first major battle in Islamic history, where Allah granted victory to the believers "
                         "despite being outnumbered. 'Allah had already given you victory at Badr while you were "
                         "few in number…' (Qur'an 3:123)."),
          indigo, true, false}},
        {QStringLiteral("10-1"),
         {QStringLiteral("Eid al-Fitr"),
          QStringLiteral("Festival of breaking the fast. A day of joy, charity (Zakat al-Fitr), and prayer "
                         "established by Allah."),
          green, true, false}},
        {QStringLiteral("12-9"),
         {QStringLiteral("Day of Arafah"),
          QStringLiteral("The best day of the year. Fasting it expiates sins of the past and coming year (Sahih "
                         "Muslim 1162)."),
          amber, true, false}},
        {QStringLiteral("12-10"),
         {QStringLiteral("Eid al-Adha"),
          QStringLiteral("Festival of Sacrifice. One of the two confirmed Eids in Islam."), deepRed, true, false}},
        {QStringLiteral("12-11"),
         {QStringLiteral("Days of Tashreeq"),
          QStringLiteral("Days of eating, drinking, and remembering Allah following Eid."), redAccent, true, false}},
        {QStringLiteral("12-12"),
         {QStringLiteral("Days of Tashreeq"), QStringLiteral("Days of eating, drinking, and remembering Allah."),
          redAccent, true, false}},
        {QStringLiteral("12-13"),
         {QStringLiteral("Days of Tashreeq"), QStringLiteral("Last day of Tashreeq."), redAccent, true, false}},
    });
    return events;
}

#include "moc_islamic_events_data.cpp"
