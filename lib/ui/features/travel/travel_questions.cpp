/*
 * Holds the travel guide as constant data: answer texts, lists of follow-up questions, and a table
 * tying each id to one text and one list. A conversation moves by id: an option names a target,
 * findTravelQuestion looks it up in the table, and the node it returns offers the next options.
 * Nodes view the option arrays through spans instead of owning them, which works because arrays
 * and table both live for the whole program. Definitions run from shared options to arrays and
 * texts, then to the table, as each stage copies or refers to earlier ones.
 */
#include "ui/features/travel/travel_questions.h"

#include <array>

// References name a work or collection and give a hadith number only where
// the number is the standard one of that collection; no volume or page is
// given that could not be checked against one edition.
namespace travel_questions_detail {

// Keep this above the arrays: they copy it during static initialization, which runs top to bottom
// within a source file. Relabelling it here changes each list that includes it.
const QAOption kBackToMenu{QStringLiteral("⬅️ Back to main menu"), QStringLiteral("start")};
// Used under the six faq_ answers, so the way from one of them to the greeting takes two steps:
// first to faq, then to start.
const QAOption kMoreQuestions{QStringLiteral("⬅️ More questions"), QStringLiteral("faq")};

// The element type and the size, here six, are deduced from the list, and the span in kTree picks
// up that size, so adding a question needs no count changed. A target has to equal a node id
// exactly, because the lookup is case-sensitive.
const std::array kStartOptions{
    QAOption{QStringLiteral("🕌 Am I eligible for Qasr?"), QStringLiteral("distance_check")},
    QAOption{QStringLiteral("✂️ Rules of shortening"), QStringLiteral("qasr_rules")},
    QAOption{QStringLiteral("🔗 Rules of combining"), QStringLiteral("jamu_rules")},
    QAOption{QStringLiteral("⏰ How long can I do Qasr?"), QStringLiteral("duration")},
    QAOption{QStringLiteral("🤲 Sunnah prayers while traveling"), QStringLiteral("sunnah")},
    QAOption{QStringLiteral("❓ Common questions"), QStringLiteral("faq")},
};
// The 81 km in this label is repeated in kDistanceCheck, kDistanceDiff and kFaqTransport. They are
// separate literals, so a change to one has to be carried to the others by hand.
const std::array kDistanceCheckOptions{
    QAOption{QStringLiteral("🤔 Is 81 km agreed upon by all?"), QStringLiteral("distance_diff")},
    kBackToMenu,
};
// The sunnah target is also offered by kStartOptions, so one node is reached by two routes. Its
// only option leads to the greeting, whichever route was taken.
const std::array kQasrRulesOptions{
    QAOption{QStringLiteral("Is Qasr obligatory or optional?"), QStringLiteral("qasr_obligation")},
    QAOption{QStringLiteral("🤲 What about Sunnah prayers?"), QStringLiteral("sunnah")},
    kBackToMenu,
};
const std::array kJamuRulesOptions{
    QAOption{QStringLiteral("📋 Conditions for combining"), QStringLiteral("jamu_conditions")},
    QAOption{QStringLiteral("🤔 Why do Hanafis not allow it?"), QStringLiteral("hanafi_jamu")},
    kBackToMenu,
};
const std::array kDurationOptions{
    QAOption{QStringLiteral("🤔 What if I'm unsure how long?"), QStringLiteral("unsure_duration")},
    kBackToMenu,
};
// A new question needs three edits: an entry here, a text, and a kTree node whose id equals the
// target. With the entry alone the code still compiles, but the lookup yields nullptr.
const std::array kFaqOptions{
    QAOption{QStringLiteral("🚗 Does method of travel matter?"), QStringLiteral("faq_transport")},
    QAOption{QStringLiteral("🏠 Can I do Qasr in my own city?"), QStringLiteral("faq_own_city")},
    QAOption{QStringLiteral("🕌 Praying behind a resident imam?"), QStringLiteral("faq_imam")},
    QAOption{QStringLiteral("✈️ Praying on a plane?"), QStringLiteral("faq_plane")},
    QAOption{QStringLiteral("🎯 Do I need to make niyyah?"), QStringLiteral("faq_niyyah")},
    QAOption{QStringLiteral("🕋 Jumu'ah during travel?"), QStringLiteral("faq_jumuah")},
    kBackToMenu,
};
// Still an array despite its single element, because QANode::options is a span and needs storage
// that outlives it. Six nodes view this one array, so an option added here appears under all six.
const std::array kMenuOnly{kBackToMenu};
const std::array kFaqOnly{kMoreQuestions};

// Adjacent literals are joined at compile time with nothing between them, so a wrapped line
// carries its own trailing space: without the one after "while", the text would read
// "whiletraveling". The asterisk marks stay in the string as written; nothing in this file
// interprets them.
const QString kStart = QStringLiteral(
    "Assalamu Alaikum! 👋\n\n"
    "I can help you understand the rules of **Qasr** (shortening) and **Jam'u** (combining) prayers while "
    "traveling, based on the Quran, Sunnah, and the four schools of jurisprudence.\n\n"
    "What would you like to know?");

// The last paragraph describes a control outside the conversation, so moving the distance checker
// on the screen means rewording it. The text is constant and does not reflect a measured distance.
const QString kDistanceCheck = QStringLiteral(
    "**Minimum Travel Distance 📍**\n\n"
    "The majority of scholars (**Shafi'i**, **Maliki** and **Hanbali**) hold that a journey must be at least "
    "about **81 km** (48 miles) for the prayers to be shortened. This distance is called *marhalatain* (two "
    "stages of travel).\n\n"
    "📖 Ibn 'Umar and Ibn 'Abbas defined the distance of shortening as *\"two days' journey\"*, four burud.\n\n"
    "📚 al-Nawawi, al-Majmu' Sharh al-Muhadhdhab; Ibn Qudamah, al-Mughni\n\n"
    "👆 Use the distance checker at the top of this screen: it measures how far you are from home with your "
    "current GPS location.");

const QString kDistanceDiff = QStringLiteral(
    "**Differences on Travel Distance 📍**\n\n"
    "**81 km** is the view of the majority, but the schools differ:\n\n"
    "🟢 **Hanafi:** Many Hanafi scholars set the minimum at **three days' journey** on foot (about 77–96 km), "
    "from the narrations that describe a journey of three days.\n"
    "📚 al-Marghinani, al-Hidayah; al-Kasani, Bada'i al-Sana'i\n\n"
    "🔵 **Shafi'i / Maliki / Hanbali:** Two *marhalah*, about **81 km**.\n"
    "📚 al-Nawawi, al-Majmu'; al-Dardir, al-Sharh al-Kabir; Ibn Qudamah, al-Mughni\n\n"
    "🟡 **A third view:** Ibn Taymiyyah held that there is **no fixed distance**: any journey that people "
    "customarily call travel qualifies.\n"
    "📚 Ibn Taymiyyah, Majmu' al-Fatawa\n\n"
    "⚖️ **81 km** is the safest position and has the strongest consensus behind it, so use it as your "
    "guideline.");

// Only the four-rak'ah prayers are halved: 4 becomes 2 for Dhuhr, Asr and Isha, while Fajr stays
// at 2 and Maghrib at 3. kFaqPlane and kFaqJumuah apply the same rule when they say to pray 2, so
// the three texts have to agree.
const QString kQasrRules = QStringLiteral(
    "**Qasr (Shortening Prayers) ✂️**\n\n"
    "📖 Allah says: *\"And when you travel throughout the land, there is no blame upon you for shortening the "
    "prayer.\"* (Quran 4:101)\n\n"
    "📖 Ya'la ibn Umayyah asked 'Umar about this verse, and 'Umar said he had asked the Prophet ﷺ, who "
    "answered: *\"It is a charity that Allah has bestowed upon you, so accept His charity.\"*\n"
    "📚 Sahih Muslim, hadith 686\n\n"
    "**What to shorten:**\n"
    "• **Dhuhr:** 4 rak'ah → **2 rak'ah**\n"
    "• **Asr:** 4 rak'ah → **2 rak'ah**\n"
    "• **Isha:** 4 rak'ah → **2 rak'ah**\n\n"
    "⚠️ **Fajr** (2 rak'ah) and **Maghrib** (3 rak'ah) are never shortened, by the consensus (*ijma'*) of the "
    "scholars.\n"
    "📚 Ibn al-Mundhir, al-Ijma'");

// The coloured circles mark schools: green Hanafi, blue Shafi'i, yellow Maliki, purple Hanbali.
// kDuration, kUnsureDuration, kFaqNiyyah and kFaqJumuah use the same key. kDistanceDiff does not:
// it groups three schools under blue and gives yellow to a separate view.
const QString kQasrObligation = QStringLiteral(
    "**Is Qasr Obligatory or Optional? ⚖️**\n\n"
    "It differs by madhab:\n\n"
    "🟢 **Hanafi:** Qasr is **wajib** (obligatory). A traveller who prays 4 rak'ah has sinned, though the "
    "prayer is valid if he sat for the tashahhud after the second rak'ah.\n"
    "📚 al-Kasani, Bada'i al-Sana'i\n\n"
    "🔵 **Shafi'i:** Qasr is **permissible** (*ja'iz*), not obligatory. You may pray 2 or 4, and **2 is "
    "preferred**.\n"
    "📚 al-Nawawi, al-Majmu'\n\n"
    "🟡 **Maliki:** The dominant (*mashhur*) view is that Qasr is **wajib**, and praying 4 without a valid "
    "excuse is a sin. A minority within the school holds that it is **Sunnah Mu'akkadah**.\n"
    "📚 al-Dardir, al-Sharh al-Kabir\n\n"
    "🟣 **Hanbali:** Qasr is **preferred** over praying in full; both are valid.\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "📖 'A'ishah said: *\"The prayer was first prescribed as two rak'ah; it was kept so for travel and "
    "completed for the resident.\"*\n"
    "📚 Sahih al-Bukhari; Sahih Muslim");

// One list serves all readers, whatever madhab is chosen on the screen, so the Hanafi ruling on
// Witr has to be stated inside its item.
const QString kSunnah = QStringLiteral(
    "**Sunnah Prayers While Traveling 🤲**\n\n"
    "📖 Ibn 'Umar said: *\"I accompanied the Prophet ﷺ and he never prayed more than two rak'ah while "
    "travelling, and so did Abu Bakr, 'Umar and 'Uthman.\"*\n"
    "📚 Sahih al-Bukhari\n\n"
    "**What to keep praying:**\n"
    "✅ **Sunnah of Fajr** (2 rak'ah): never left, even while travelling.\n"
    "📖 'A'ishah said the Prophet ﷺ was *\"never more regular in any voluntary prayer than in the two rak'ah "
    "before Fajr\"*.\n"
    "✅ **Witr:** prayed even on a camel while travelling. For Hanafis Witr is **wajib** (obligatory) and must "
    "not be skipped.\n"
    "✅ **Tahajjud** (night prayer): recommended if possible.\n\n"
    "**What may be skipped:**\n"
    "• The Sunnah of **Dhuhr** (4 before, 2 after)\n"
    "• The Sunnah of **Asr** (4 before)\n"
    "• The Sunnah of **Isha** (2 after)\n\n"
    "📚 Ibn Qudamah, al-Mughni; Ibn al-Qayyim, Zad al-Ma'ad");

// The Hanafi exception is stated here as well as in kHanafiJamu, because a reader may never open
// that follow-up. Both texts name Arafah and Muzdalifah and must stay in agreement.
const QString kJamuRules = QStringLiteral(
    "**Jam'u (Combining Prayers) 🔗**\n\n"
    "📖 Mu'adh ibn Jabal said: *\"We went out with the Prophet ﷺ on the expedition of Tabuk, and he combined "
    "Dhuhr with Asr and Maghrib with Isha.\"*\n"
    "📚 Sahih Muslim, hadith 706\n\n"
    "**What can be combined:**\n"
    "• **Dhuhr + Asr**\n"
    "• **Maghrib + Isha**\n\n"
    "**Two types:**\n"
    "1. **Jam' Taqdeem:** both prayers at the time of the earlier one\n"
    "2. **Jam' Ta'kheer:** both prayers at the time of the later one\n\n"
    "⚠️ **Important:** The **Hanafi** madhab does not allow Jam'u while travelling, except at Arafah and "
    "Muzdalifah during Hajj.\n"
    "📚 al-Marghinani, al-Hidayah");

// The opening sentence limits these conditions to three schools; without it they would seem to
// contradict the Hanafi position in kHanafiJamu.
const QString kJamuConditions = QStringLiteral(
    "**Conditions for Valid Jam'u 📋**\n\n"
    "In the views of the **Shafi'i**, **Maliki** and **Hanbali** schools:\n\n"
    "1. **Niyyah (intention):** intend to combine before completing the salam of the first prayer. For Jam' "
    "Ta'kheer the intention must be made while the first prayer's time is still running, never after it has "
    "ended.\n"
    "📚 al-Nawawi, al-Majmu'\n\n"
    "2. **Order** (*tartib*): Dhuhr before Asr, Maghrib before Isha; all who permit Jam'u agree on it.\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "3. **Continuity** (*muwalah*): no long gap between the two prayers; a brief rest is acceptable.\n"
    "📚 al-Nawawi, al-Majmu'\n\n"
    "4. **The travel must still be ongoing:** once the traveller has arrived and settled, some scholars "
    "restrict combining.\n"
    "📚 al-Buhuti, Kashshaf al-Qina'\n\n"
    "5. **Wudu for both prayers:** a valid wudu for each prayer.");

const QString kHanafiJamu = QStringLiteral(
    "**The Hanafi Position on Jam'u 🟢**\n\n"
    "📖 Ibn 'Abbas reported that the Prophet ﷺ combined Dhuhr with Asr and Maghrib with Isha in Madinah "
    "*\"without fear or rain\"*.\n"
    "📚 Sahih Muslim, hadith 705\n\n"
    "Hanafi scholars read such narrations as **jam' soori** (apparent combining): Dhuhr prayed at the end of "
    "its time and Asr at the start of its own, each inside its own window.\n"
    "📚 al-Tahawi, Sharh Ma'ani al-Athar; al-Kasani, Bada'i al-Sana'i\n\n"
    "**Exception:** Hanafis do allow combining at:\n"
    "• **Arafah:** Dhuhr + Asr (Jam' Taqdeem)\n"
    "• **Muzdalifah:** Maghrib + Isha (Jam' Ta'kheer)\n"
    "based on the practice of the Prophet ﷺ during Hajj.\n"
    "📚 al-Marghinani, al-Hidayah");

// The Hanafi limits meet without a gap: a planned stay of 14 days is shortened, one of 15 is
// prayed in full from the start. kUnsureDuration uses the same 15 as its turning point, so the two
// texts have to change together.
const QString kDuration = QStringLiteral(
    "**How Long Can I Shorten? ⏰**\n\n"
    "It depends on the madhab:\n\n"
    "🟢 **Hanafi:** Up to **14 days**, not counting the day of arrival. Whoever intends to stay **15 days or "
    "more** prays in full from the start.\n"
    "📚 al-Marghinani, al-Hidayah\n\n"
    "🔵 **Shafi'i:** Up to **4 days**, not counting the days of arrival and departure; intending more means "
    "praying in full. This is based on the Prophet ﷺ shortening for 4 days in Makkah after the Conquest.\n"
    "📚 al-Nawawi, al-Majmu'\n\n"
    "🟡 **Maliki:** Up to **4 days**, not counting arrival and departure.\n"
    "📚 al-Dardir, al-Sharh al-Kabir\n\n"
    "🟣 **Hanbali:** Up to **4 days**; intending more means praying in full from arrival.\n"
    "📚 Ibn Qudamah, al-Mughni");

// Covers the case kDuration leaves out, a stay with no firm plan. That is why the Shafi'i figure
// is 18 days here but 4 there: the first applies without a firm intention, the second to an
// intended stay.
const QString kUnsureDuration = QStringLiteral(
    "**Unsure About Duration? 🤔**\n\n"
    "For a traveller without a firm plan:\n\n"
    "🟢 **Hanafi:** Keep shortening **indefinitely** as long as there is no firm intention to stay 15 days; "
    "pray in full from the moment such an intention is made.\n"
    "📚 Ibn 'Abidin, Radd al-Muhtar\n\n"
    "🔵 **Shafi'i:** Keep shortening up to **18 days** without a firm intention, then pray in full. This is "
    "based on the Prophet ﷺ shortening during 18 days in Makkah at the Conquest.\n"
    "📚 Sunan Abi Dawud; al-Nawawi, al-Majmu'\n\n"
    "🟣 **Hanbali:** Without a firm intention of a length of stay, keep shortening **indefinitely**, with no "
    "fixed day limit, as long as you have not settled with a firm intention to remain.\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "🟡 **Maliki:** If truly uncertain you may keep shortening, but pray in full once a long stay becomes "
    "likely.\n"
    "📚 al-Dardir, al-Sharh al-Kabir\n\n"
    "⚖️ Consult a local scholar who knows your circumstances.");

const QString kFaq = QStringLiteral("**Common Questions ❓**\n\nSelect a question:");

const QString kFaqTransport = QStringLiteral(
    "**Does Method of Travel Matter? 🚗**\n\n"
    "**No.** The distance matters, not the means of transport. The Companions travelled by camel, by horse "
    "and on foot; car, bus, train and plane are analogous, so the ruling covers them all.\n\n"
    "📖 As the jurists put it: *\"What counts is the distance of the journey, not its speed or its "
    "mode.\"*\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "The **81 km** threshold is the classical *marhalatain* (two stages), reckoned as about **4 burud** (16 "
    "farsakh).\n"
    "📚 Sahih al-Bukhari, chapter on the distance for shortening the prayer");

// The narration shows where shortening starts, not how long a journey must be: four rak'ah inside
// Madinah, two at Dhul-Hulayfah about 10 km out, a distance far below the 81 km threshold given
// elsewhere.
const QString kFaqOwnCity = QStringLiteral(
    "**Can I Do Qasr in My Own City? 🏠**\n\n"
    "**No.** All four madhabs agree that Qasr begins only once the traveller has clearly left the populated "
    "area of the city.\n\n"
    "📖 *\"Shortening begins when one leaves the buildings of one's town.\"*\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "**You cannot shorten:**\n"
    "• within your home city or town\n"
    "• at your workplace, even if far, when you commute daily\n"
    "• at a second home you use often\n\n"
    "📖 Anas said: *\"I prayed Dhuhr with the Prophet ﷺ in Madinah as four rak'ah, and Asr at Dhul-Hulayfah "
    "as two.\"*\n"
    "📚 Sahih al-Bukhari, hadith 1089\n\n"
    "Dhul-Hulayfah lies about **10 km** from the centre of Madinah, so he ﷺ shortened only after leaving the "
    "city.");

// An exception to the halving in kQasrRules: behind a resident imam the traveller's 4 rak'ah stay
// 4.
const QString kFaqImam = QStringLiteral(
    "**Praying Behind a Resident Imam 🕌**\n\n"
    "A traveller praying behind a resident (*muqeem*) imam completes the full **4 rak'ah**, and all four "
    "madhabs agree on it.\n\n"
    "📖 Ibn 'Umar was asked about a traveller who joins the imam for part of the prayer; he said: *\"He prays "
    "four.\"*\n"
    "📚 Muwatta Malik\n\n"
    "📖 Ibn 'Abbas was asked why a traveller prays two alone and four behind a resident; he said: *\"That is "
    "the Sunnah of Abu al-Qasim ﷺ.\"*\n"
    "📚 Sahih Muslim; Musnad Ahmad\n\n"
    "⚖️ **Practical tip:** if your congregation prays 4 rak'ah, join them and pray the full prayer.");

const QString kFaqPlane = QStringLiteral(
    "**Praying on a Plane ✈️**\n\n"
    "📖 Ibn 'Umar reported that the Prophet ﷺ prayed voluntary prayers on his riding animal, *\"facing "
    "wherever it turned\"*.\n"
    "📚 Sahih al-Bukhari; Sahih Muslim\n\n"
    "**Guidelines:**\n"
    "1. ✅ Shorten the 4-rak'ah prayers to **2**.\n"
    "2. ✅ Combine **Dhuhr + Asr** or **Maghrib + Isha** when their times overlap during the flight.\n"
    "3. 🧭 Face the **Qibla** if possible; otherwise pray in whatever direction you can.\n"
    "4. 🪑 Pray **seated** if standing is not possible: necessity allows it.\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "💡 **Best practice:** when a flight spans several prayer times, combine before boarding; many airports "
    "have prayer rooms (*musallas*).\n\n"
    "⚖️ A resolution of the International Islamic Fiqh Academy confirms these rulings.");

// The same omission gives different counts by school: with no intention of Qasr made, the Hanafi
// entry still leads to 2 rak'ah and the Shafi'i entry to 4. This fits kQasrObligation, where
// shortening is obligatory for the first and optional for the second.
const QString kFaqNiyyah = QStringLiteral(
    "**Do I Need to Make Niyyah for Qasr? 🎯**\n\n"
    "🟢 **Hanafi:** No separate intention. Qasr is the default for a traveller, who prays **2** "
    "automatically.\n"
    "📚 Ibn 'Abidin, Radd al-Muhtar\n\n"
    "🔵 **Shafi'i:** **Yes.** The intention of Qasr is made at the beginning of the prayer (at the opening "
    "takbir); without it, 4 must be prayed.\n"
    "📚 al-Nawawi, al-Majmu'\n\n"
    "🟡 **Maliki:** No separate intention for Qasr itself, but the general intention of travel is needed.\n"
    "📚 al-Dardir, al-Sharh al-Kabir\n\n"
    "🟣 **Hanbali:** Like the Shafi'i view: the intention is made at the start of the prayer.\n"
    "📚 Ibn Qudamah, al-Mughni\n\n"
    "📖 The Prophet ﷺ said: *\"Actions are judged by their intentions.\"*\n"
    "📚 Sahih al-Bukhari, hadith 1; Sahih Muslim");

const QString kFaqJumuah = QStringLiteral(
    "**Jumu'ah (Friday Prayer) During Travel 🕋**\n\n"
    "📖 Ibn 'Umar said: *\"There is no Jumu'ah upon the traveller.\"*\n"
    "📚 Musannaf Ibn Abi Shaybah\n\n"
    "**Rulings by madhab:**\n"
    "🟢 **Hanafi:** Not obligatory on a traveller; if prayed with the congregation it is valid and replaces "
    "Dhuhr.\n"
    "🔵 **Shafi'i:** Not obligatory; valid if attended.\n"
    "🟡🟣 **Maliki / Hanbali:** The same: not obligatory, and rewarded if attended.\n\n"
    "📖 The Prophet ﷺ, travelling during Hajj on a Friday, prayed Dhuhr shortened (**2 rak'ah**) at Arafah "
    "instead of Jumu'ah.\n"
    "📚 Sahih Muslim; Ibn Qudamah, al-Mughni\n\n"
    "⚖️ **Practical tip:** near a masjid, attend Jumu'ah; otherwise pray Dhuhr shortened (2 rak'ah).");

// A node copies its text but only views its options. Copies of a QStringLiteral string share the
// stored characters, so the long texts are not duplicated. The start node must stay first, because
// travelQuestionTree promises the greeting there; the order of the rest does not affect lookups
// while ids are unique. A repeated id would compile, yet findTravelQuestion would never reach the
// later node.
const std::array kTree{
    QANode{QStringLiteral("start"), kStart, kStartOptions},
    QANode{QStringLiteral("distance_check"), kDistanceCheck, kDistanceCheckOptions},
    QANode{QStringLiteral("distance_diff"), kDistanceDiff, kMenuOnly},
    QANode{QStringLiteral("qasr_rules"), kQasrRules, kQasrRulesOptions},
    QANode{QStringLiteral("qasr_obligation"), kQasrObligation, kMenuOnly},
    QANode{QStringLiteral("sunnah"), kSunnah, kMenuOnly},
    QANode{QStringLiteral("jamu_rules"), kJamuRules, kJamuRulesOptions},
    QANode{QStringLiteral("jamu_conditions"), kJamuConditions, kMenuOnly},
    QANode{QStringLiteral("hanafi_jamu"), kHanafiJamu, kMenuOnly},
    QANode{QStringLiteral("duration"), kDuration, kDurationOptions},
    QANode{QStringLiteral("unsure_duration"), kUnsureDuration, kMenuOnly},
    QANode{QStringLiteral("faq"), kFaq, kFaqOptions},
    QANode{QStringLiteral("faq_transport"), kFaqTransport, kFaqOnly},
    QANode{QStringLiteral("faq_own_city"), kFaqOwnCity, kFaqOnly},
    QANode{QStringLiteral("faq_imam"), kFaqImam, kFaqOnly},
    QANode{QStringLiteral("faq_plane"), kFaqPlane, kFaqOnly},
    QANode{QStringLiteral("faq_niyyah"), kFaqNiyyah, kFaqOnly},
    QANode{QStringLiteral("faq_jumuah"), kFaqJumuah, kFaqOnly},
};

} // namespace travel_questions_detail

// Returns a pointer and a length over the table without copying nodes. The table is filled during
// static initialization, so do not call this from the initializer of a global in another source
// file, where the order is not guaranteed.
std::span<const QANode> travelQuestionTree() { return travel_questions_detail::kTree; }

// Scans the table in order, at most 18 comparisons. For example, "unsure_duration" from
// kDurationOptions matches at the eleventh node, while "Unsure_Duration" matches none, so callers
// have to handle nullptr.
const QANode *findTravelQuestion(const QString &id)
{
    // Bound by reference so that &node is the address of the table entry itself, which stays valid
    // until program exit and is not the caller's to delete. A by-value loop variable would leave
    // the returned pointer dangling.
    for (const QANode &node : travel_questions_detail::kTree) {
        if (node.id == id)
            return &node;
    }
    return nullptr;
}
