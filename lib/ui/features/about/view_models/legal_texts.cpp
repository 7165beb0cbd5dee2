/*
 * Keeps two legal documents as compiled-in tables of raw text and turns them into data a screen
 * can show. A call without arguments takes the support address and the domain from ProductSettings
 * and hands them to the overload with two arguments, which fills the marks in each body. The
 * sections it returns still hold plain text, with newlines carrying the layout. forView then runs
 * each body through parse, which splits it into paragraphs and list items, and packs the outcome
 * in nested variant maps. No result is kept between calls: each one builds its lists anew from the
 * constant tables.
 */
#include "ui/features/about/view_models/legal_texts.h"

#include <QStringList>
#include <QVariantMap>

#include "ui/features/about/view_models/product_settings.h"

namespace {

// The bodies name the support address and the site by these marks.
const QString kEmailMark = QStringLiteral("{email}");
// Both marks must match the tables letter for letter, braces and case included, because filled
// looks for them as plain text. A mark spelt differently in a body would reach the reader as it
// stands.
const QString kDomainMark = QStringLiteral("{domain}");

// Holds bare pointers to string literals, so the tables need no QString until a document is asked
// for. The literals live as long as the program, and nothing here owns or frees them.
struct RawSection {
    // Converted as it stands: filled replaces the marks in bodies only, so a mark in a heading
    // would stay visible.
    const char *heading;
    // Adjacent literals are joined with nothing between them, so each piece must carry its own
    // trailing space or "\n". A single "\n" keeps two lines in one paragraph, while "\n\n" starts
    // a new one.
    const char *body;
};

// The order of the rows is the order of the sections returned. Rows can be added or removed
// without touching other code, since filled takes the count from the array's type. The text
// describes what the application collects and where it is kept, so a change in that behaviour has
// to be carried over here, along with kLastUpdated in the header. As an example of the layout,
// "Information We Collect" parses to one paragraph followed by five list items.
const RawSection kPrivacy[] = {
    {"Introduction",
     "Welcome to Miqvera. Your privacy matters to us. This Privacy Policy explains how we collect, use, disclose and "
     "safeguard your information when you use our mobile application.\n\nBy using Miqvera, you agree to the "
     "collection and use of information as described in this policy."},
    {"Information We Collect",
     "We may collect the following types of information:\n"
     "• Personal Data: when you create an account, your name, e-mail address and profile information from your "
     "Google account.\n"
     "• Location Data: with your permission, your location for accurate prayer times and the Qibla direction. It is "
     "processed on your device by Miqvera's own prayer-time calculation and never sent to our servers. The city list "
     "it is matched against ships with the app (GeoNames, CC BY 4.0).\n"
     "• Usage Data: prayer tracking, streak data and preferences, kept in a database on your device and optionally "
     "synced to your account.\n"
     "• Device Information: device type, operating system, app version and the push-notification tokens used for "
     "prayer-time notifications.\n"
     "• Audio Preferences: your chosen reciter and playback preferences, kept on your device. Audio is streamed "
     "from outside recitation sources."},
    {"How We Use Your Information",
     "We use the information we collect to:\n"
     "• Calculate prayer times on your device from your location\n"
     "• Show the Qibla direction\n"
     "• Track your prayer history and streaks\n"
     "• Sync your data across devices when you are signed in\n"
     "• Send prayer-time push notifications through Firebase Cloud Messaging\n"
     "• Deliver notifications reliably through the battery-optimisation exemption on Android\n"
     "• Play Quran recitations through your device's speakers\n"
     "• Improve our service\n"
     "• Provide customer support"},
    {"Prayer Time Calculations",
     "Prayer times are computed entirely on your device by Miqvera's own calculation: the sun's position for your "
     "place and date, by published astronomical formulas, with the calculation method, Asr school and adjustments "
     "you choose. No prayer-time request goes to any outside service; only for Sri Lanka are the days taken from "
     "the published timetable on our servers, looked up by district, not by your position. Your location is used "
     "only locally and is not stored on our servers. Places are found in a city list that ships with the app, made "
     "from GeoNames data (CC BY 4.0)."},
    {"Audio & Microphone",
     "• Adhan: the adhan sound is played at prayer times through local notifications, also in the background.\n"
     "• Quran Audio Recitations: recitations by various reciters are streamed from outside hosting services.\n"
     "• Microphone: Miqvera never records or uses your microphone. The microphone declaration on iOS is required by "
     "the audio frameworks for background playback."},
    {"Data Storage",
     "Your data is stored in two places:\n"
     "• On your device: prayer data, streak history, preferences and cached content in a light database on your "
     "device.\n"
     "• In the cloud (Supabase), when you are signed in: your account data and prayer history, protected with "
     "appropriate security measures."},
    {"Third-Party Services",
     "We use the following outside services, each under its own privacy policy:\n"
     "• Google Sign-In: authentication (see Google's Privacy Policy).\n"
     "• Supabase: cloud storage of account data and prayer history (see Supabase's Privacy Policy).\n"
     "• Firebase: push delivery through Firebase Cloud Messaging, which collects device tokens (see Firebase's "
     "Privacy Policy).\n"
     "• Quran Audio Providers: audio streamed from recitation hosting services; nothing is shared beyond ordinary "
     "request metadata (see each provider's privacy policy).\n\n"
     "We are not responsible for the privacy practices of these services."},
    {"Background Processing & Battery",
     "On Android, Miqvera asks for an exemption from battery optimisation so that prayer notifications arrive when "
     "the app is not in the foreground. On iOS, it uses background modes for audio playback and notification "
     "processing. Both serve only prayer times and Quran audio, never background data collection."},
    {"Your Rights",
     "You have the right to:\n"
     "• Access your personal data\n"
     "• Have inaccurate data corrected\n"
     "• Have your account and its data deleted\n"
     "• Turn push notifications off in your device settings\n"
     "• Withdraw location consent in your device settings\n"
     "• Export your data by writing to {email}\n\n"
     "To exercise any of these rights, contact us at {email}."},
    {"Your Legal Rights (GDPR & CCPA)",
     "If you are in the European Union or the European Economic Area, you also have the right to data portability, "
     "to restrict processing, to lodge a complaint with your local supervisory authority and to withdraw your "
     "consent at any time.\n\n"
     "If you are a California resident, you have the right to know, to delete and to opt out of sale. We never sell "
     "your personal data.\n\nContact us at {email}."},
    {"Data Retention",
     "We keep personal data only as long as needed. After an account is deleted, its data is deleted or anonymised "
     "within 30 days. Data on your device is removed when you uninstall the app."},
    {"Children's Privacy",
     "Miqvera is not directed at children under 13 and does not knowingly collect their information. If you are a "
     "parent or guardian and believe your child has given us information, write to {email} and we will delete it "
     "promptly."},
    {"Changes to This Policy",
     "We may update this Privacy Policy. Material changes are announced by posting the new policy in the app and "
     "updating the \"Last Updated\" date below. Continued use of Miqvera means you accept the changes."},
    {"Contact Us",
     "If you have any questions about this Privacy Policy, please contact us at:\n\nEmail: {email}\nWebsite: "
     "{domain}"},
};

// Follows the same layout rules as kPrivacy. The marks occur only in the last section here, while
// the privacy policy has them in several. The "Privacy" section makes the other document part of
// these terms, so statements about location, audio and notifications should agree in both tables.
// "Description of Service" shows how the kinds of block mix: a paragraph, ten list items and,
// after the empty line, a closing paragraph, which makes twelve blocks.
const RawSection kTerms[] = {
    {"Agreement to Terms",
     "By downloading, installing or using Miqvera, you agree to be bound by these Terms of Service and our Privacy "
     "Policy. If you disagree with any part of them, do not use the application."},
    {"Description of Service",
     "Miqvera is an Islamic companion app that provides:\n"
     "• Accurate prayer times computed on your device by Miqvera's own calculation\n"
     "• A Qibla direction finder\n"
     "• Prayer tracking and streaks\n"
     "• The Hijri calendar and Islamic events\n"
     "• Quran reading and recitations by various reciters\n"
     "• A collection of duas and hadiths\n"
     "• A digital tasbih counter\n"
     "• Home-screen widgets\n"
     "• Iqamah countdown and reminders\n"
     "• Progress analytics\n\n"
     "The app is provided as is. Prayer times are computed by established astronomical methods; please verify them "
     "with your local mosque or Islamic authority."},
    {"User Accounts",
     "When you create an account with us, you must:\n"
     "• Give accurate and complete information\n"
     "• Keep your account credentials secure\n"
     "• Update your information when it changes\n"
     "• Accept responsibility for all activity under your account\n\n"
     "The core features work without an account, which is needed only for cloud sync. We may close accounts that "
     "break these terms or serve malicious ends."},
    {"Quran Audio & Content",
     "Recitations are for personal, non-commercial religious use. They are streamed from outside sources and remain "
     "the property of their reciters and publishers. You may not download, redistribute or use them commercially. "
     "We do not claim any recitation to be the sole or authoritative rendering. Streaming needs an internet "
     "connection; offline use depends on your device's cache.\n\n"
     "We aim for high quality but do not guarantee uninterrupted availability of every reciter."},
    {"Acceptable Use",
     "You agree not to:\n"
     "• Use the app for any unlawful purpose\n"
     "• Attempt unauthorised access to our systems, servers or databases\n"
     "• Disrupt the app or its servers\n"
     "• Copy, modify, reverse engineer or distribute proprietary content without permission\n"
     "• Send harmful code, malware or spam\n"
     "• Impersonate any person or organisation\n"
     "• Circumvent the technical measures that protect the app or its content"},
    {"Intellectual Property",
     "The app, its design, its own content, features and functionality belong to Miqvera and are protected by "
     "copyright, trademark and other intellectual property law. The prayer-time calculation is Miqvera's own. The "
     "fonts, icons, city and country data, Quran text and translation, du'a collection and software libraries that "
     "ship with the app belong to their authors and are used under their own licences, which Miqvera does not "
     "replace: each is named, with its licence, under Third-party notices on the About page. Quran audio belongs "
     "to its own rights holders."},
    {"Religious Disclaimer",
     "The Islamic content of Miqvera serves information and spiritual guidance:\n"
     "• Prayer times may differ from those announced by local mosques.\n"
     "• Duas, hadiths and Quranic content come from authentic collections, but rulings are for qualified "
     "scholars.\n"
     "• The app issues no fatwas and represents no school of jurisprudence.\n"
     "• Tracking, streaks and iqamah reminders assist your worship and are no religious obligation or judgement.\n"
     "• Iqamah times are offsets you set and may not match any mosque.\n\n"
     "We encourage you to seek knowledge from qualified scholars."},
    {"Limitation of Liability",
     "To the extent the law allows, Miqvera, its developers and affiliates are not liable for any indirect, "
     "incidental, special, consequential or punitive damages, such as missed prayers after a failed notification, "
     "inaccurate prayer times, data loss or service interruption."},
    {"Disclaimer of Warranties",
     "The app is provided \"as is\" and \"as available\", without warranty of any kind, including merchantability, "
     "fitness for a particular purpose and non-infringement. We do not promise uninterrupted or error-free "
     "service."},
    {"Privacy",
     "Your use of Miqvera is governed by our Privacy Policy, which is part of these terms by reference, including "
     "how we handle location data, audio permissions and push notifications."},
    {"Changes to Terms",
     "We may change these terms at any time. Material changes are announced in the app or by e-mail. Continued use "
     "of Miqvera means you accept the changed terms."},
    {"Termination",
     "We may end or suspend your access at once, without notice, for any reason, including a breach of these terms. "
     "Your right to use the app then ends. The provisions on intellectual property, the disclaimer of warranties and "
     "the limitation of liability survive termination."},
    {"Governing Law",
     "These terms are governed by the laws of the jurisdiction in which Miqvera operates, without regard to its "
     "conflict-of-law rules. Its courts have exclusive jurisdiction."},
    {"Contact Us",
     "If you have any questions about these Terms of Service, please contact us at:\n\nEmail: {email}\nWebsite: "
     "{domain}"},
};

// Taking the table by reference to an array keeps its length: N is deduced from the argument, so
// the loop needs neither a count nor an end row. A plain pointer parameter would lose the length
// and the range loop would not compile.
template <std::size_t N>
QList<LegalTexts::Section> filled(const RawSection (&raw)[N], const QString &email, const QString &domain)
{
    QList<LegalTexts::Section> sections;
    for (const RawSection &section : raw) {
        // A fresh copy for each call, so the replacements below never touch the table. The bytes
        // are read as UTF-8 because the bullet is not an ASCII character; a Latin-1 conversion
        // would garble it, and parse would then find no list items.
        QString body = QString::fromUtf8(section.body);
        // QString::replace edits the string in place and returns it, so the domain is filled into
        // the outcome of the first replacement. Each occurrence is replaced: "Your Rights" names
        // the address twice and gets it in both places. A body without marks comes through
        // unchanged, and an empty value just removes its mark, which would leave "Email: " with
        // nothing after it.
        body.replace(kEmailMark, email).replace(kDomainMark, domain);
        // The braces fill Section in the order its fields are declared, heading first. Both are
        // QStrings, so swapping the fields in the header would still compile and exchange the two.
        sections.append({QString::fromUtf8(section.heading), body});
    }
    return sections;
}

} // namespace

// Takes the values from the caller and reads no build settings, so the text can be produced for
// any address and domain. Both go in as plain text, with no check and no escaping.
QList<LegalTexts::Section> LegalTexts::privacyPolicy(const QString &email, const QString &domain)
{
    return filled(kPrivacy, email, domain);
}

// Differs from privacyPolicy only in the table it passes, so a change to filled affects both
// documents alike.
QList<LegalTexts::Section> LegalTexts::terms(const QString &email, const QString &domain)
{
    return filled(kTerms, email, domain);
}

QList<LegalTexts::Section> LegalTexts::privacyPolicy()
{
    // Refers to the one static object inside fromBuild, so the reference stays valid and nothing
    // is copied.
    const ProductSettings &product = ProductSettings::fromBuild();
    return privacyPolicy(product.supportEmail, product.websiteDomain());
}

QList<LegalTexts::Section> LegalTexts::terms()
{
    // Both documents read the same settings object, so they name the same address and domain.
    const ProductSettings &product = ProductSettings::fromBuild();
    return terms(product.supportEmail, product.websiteDomain());
}

// Goes through the body once with at most one paragraph pending. Plain lines gather in it; an
// empty line, a list item or the end of the text closes it. For example, "You must:\n• A\n•
// B\n\nDone" gives the paragraph "You must:", the items "A" and "B", then the paragraph "Done". An
// empty body gives no blocks.
QList<LegalTexts::Block> LegalTexts::parse(const QString &body)
{
    // The space belongs to the mark, so cutting kBullet.size() characters leaves the item's bare
    // text. A bullet without the space, or one with spaces before it, is treated as ordinary text.
    static const QString kBullet = QStringLiteral("• ");
    QList<Block> blocks;
    // The lines of the paragraph not yet closed; empty means that none is pending.
    QStringList paragraph;
    // Works on both lists by reference and may be called with nothing pending. Several empty lines
    // in a row, or an empty line before a list item, therefore add no blank block.
    const auto flush = [&]() {
        if (!paragraph.isEmpty())
            blocks.append({false, paragraph.join(QLatin1Char('\n'))});
        paragraph.clear();
    };
    // split keeps empty parts by default, and the loop depends on it: "a\n\nb" yields "a", "" and
    // "b", and the middle one ends the paragraph. Skipping empty parts would run all paragraphs
    // together.
    for (const QString &line : body.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            flush();
        } else if (line.startsWith(kBullet)) {
            // The sentence leading into a list usually has no empty line after it. Closing it here
            // puts it before the item; otherwise it would come out after the list, joined to later
            // text.
            flush();
            // An item is one line long. A line after it without a bullet starts a new paragraph
            // and does not continue the item.
            blocks.append({true, line.mid(kBullet.size())});
        } else {
            // Kept apart until flush joins them with "\n", so the "Email:" and "Website:" lines
            // stay on two lines within one block.
            paragraph.append(line);
        }
    }
    // A body need not end with an empty line, so without this call its last paragraph would be
    // lost.
    flush();
    return blocks;
}

// The key names are the contract with the screens, which look the values up by name: a key renamed
// here must be renamed there too. Order is kept at both levels, sections as given and blocks as
// parse returns them.
QVariantList LegalTexts::forView(const QList<Section> &sections)
{
    QVariantList out;
    for (const Section &section : sections) {
        // Begins empty for each section, so blocks cannot carry over from the one before. A
        // section with an empty body still gets its heading, with an empty list.
        QVariantList blocks;
        for (const Block &block : parse(section.body))
            blocks.append(QVariantMap{{QStringLiteral("bullet"), block.bullet}, {QStringLiteral("text"), block.text}});
        out.append(QVariantMap{{QStringLiteral("heading"), section.heading}, {QStringLiteral("blocks"), blocks}});
    }
    return out;
}
