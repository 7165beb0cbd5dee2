/*
 * Holds the release notes as a fixed list, hands them to QML as maps and tracks which single card
 * is open. A card is known only by its position in releases(), so the index given to toggle() must
 * follow the order of entries().
 */
#include "ui/features/explore/view_models/whats_new_model.h"

#include "ui/core/navigation/phone_routes.h"

const QList<WhatsNewModel::Release> &WhatsNewModel::releases()
{
    // Built on the first call and shared by all instances. The open index starts at 0, so a new
    // release belongs at the front to be the one shown open. Values fill the fields of Release by
    // position, and build and month are both strings, so swapping them would still compile.
    static const QList<Release> list{
        {"v2.3.0+36", "September 2026",
         {"Spiritual Buddy: connect with a friend and nudge each other toward prayer",
          "Family Circle: share prayer nudges across your whole family group", "Bug fixes and stability improvements"}},
        {"v2.2.0+35", "September 2026",
         {"Daily Quran reading streak, tracked beside your prayer streak",
          "New achievements for Quran, Duas, Hadith, Tasbih, Qibla and more", "Widgets with a refreshed design",
          "Clearer, more accurate Quran text rendering", "More accurate Hijri calendar dates",
          "Bug fixes and stability improvements"}},
        {"v2.1.0+32", "August 2026",
         {"Choose your own azan sound: upload a recording to use instead of the default azan",
          "Quran and Duas & Adhkar are now readable fully offline",
          "More accurate Hijri dates, kept in sync in the background",
          "Fixed the prayer streak sometimes resetting after an app update", "Bug fixes and stability improvements"}},
        {"v1.1.3+25", "June 2026",
         {"Detect your city and country by GPS with one tap on the location screen",
          "In Sri Lanka, GPS now places you in the nearest district",
          "Prayer times follow you to another city after a prompt",
          "Fixed Google Sign-In hanging on Android after choosing an account",
          "Faster sign-in: the home screen no longer waits for background housekeeping"}},
        {"v1.1.3", "June 2026",
         {"Widgets stay accurate for up to 7 days without opening the app",
          "Widget countdown and prayer times no longer go stale overnight",
          "Community: request features, upvote others' ideas and get notified when yours is upvoted",
          "iOS: widget overhaul, with Next Prayer Small and Medium, All Prayers and Prayer Schedule redesigned",
          "iOS: new Lock Screen Ring and All Prayers lock-screen widgets",
          "iOS: Next Prayer Medium widget with its own configuration and display mode",
          "iOS: a white accent colour for all widgets", "Fixed Google Sign-In on iOS",
          "Bug fixes and stability improvements"}},
        {"v1.1.2", "May 2026",
         {"Prayer Time Widget Design D with a live ring progress indicator",
          "Fixed the live countdown falling back to static text after a prayer change",
          "The widget countdown ticks in seconds while the app is closed",
          "Fixed widget configuration of Design A",
          "Tomorrow's prayer times as a fallback so widgets stay accurate overnight"}},
        {"v1.1.1", "March 2026",
         {"Prayer Time Widget Design C (bar style)", "Glass light and glass dark variants for the prayer widgets",
          "Faster, more reliable widget updates", "Fixed notification scheduling on some devices"}},
        {"v1.1.0", "January 2026",
         {"Hijri Date widget", "Daily Dua widget", "Names of Allah widget", "Travel Mode with Qasr and Jam'u guidance",
          "Cycle tracking that preserves your streak during menstrual periods", "Better prayer time accuracy"}},
        {"v1.0.0", "October 2025",
         {"Initial release of Miqvera", "Accurate prayer times from your location",
          "Azan notifications for all five prayers", "Prayer streaks and achievements",
          "Home screen prayer time widgets", "Nearby masjids finder", "Daily Hadith and Dua content"}},
    };
    return list;
}

QVariantList WhatsNewModel::entries()
{
    // Each release becomes a map because QML cannot read the fields of a plain struct by name. The
    // property is declared CONSTANT and sends no change signal, so the list must stay the same
    // while the app runs.
    QVariantList out;
    for (const Release &release : releases())
        out.append(QVariantMap{{QStringLiteral("build"), release.build},
                               {QStringLiteral("month"), release.month},
                               {QStringLiteral("changes"), release.changes}});
    return out;
}

void WhatsNewModel::toggle(int index)
{
    // An index outside the list is ignored, -1 included, so the open index stays either -1 or a
    // valid position.
    if (index < 0 || index >= releases().size())
        return;
    // With 0 open, toggle(2) gives 2, which also closes 0; a second toggle(2) gives -1. Both
    // branches yield a value other than the present one, so the signal needs no check for
    // equality.
    m_openIndex = index == m_openIndex ? -1 : index;
    emit openIndexChanged();
}

// The whats_new tile in ExploreModel::catalogue() carries this same name as its route, so a rename
// has to change both.
MIQVERA_PHONE_ROUTE(Page, "WhatsNewScreen", "qrc:/Miqvera/ui/features/explore/views/WhatsNewScreen.qml")

#include "moc_whats_new_model.cpp"
