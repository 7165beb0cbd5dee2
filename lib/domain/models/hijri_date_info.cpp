#include "domain/models/hijri_date_info.h"

#include <utility>

namespace {

// Order matters: the first name a text contains decides, and the longer
// forms come before the shorter ones they contain.
const std::pair<const char16_t *, int> kArabicMonths[] = {
    {u"محرم", 1},         {u"صفر", 2},           {u"ربيع الأول", 3}, {u"ربيع الآخر", 4}, {u"ربيع الثاني", 4},
    {u"جمادى الأولى", 5}, {u"جمادى الأول", 5},   {u"جمادى الآخرة", 6}, {u"جمادى الثاني", 6}, {u"رجب", 7},
    {u"شعبان", 8},        {u"رمضان", 9},         {u"شوال", 10},      {u"القعدة", 11},    {u"قعدة", 11},
    {u"الحجة", 12},       {u"حجة", 12},
};

// "Rabi II", "Jumada al-Akhirah", "Rabi al-Thani", "Jumada al-Ukhra": the
// second of the pair. `letters` is the name with everything but a–z dropped,
// `lastWord` its final run of letters: "Rabi I" and "Rabi' I" also end in
// "ii" once the gap is gone, but their last word is a lone "i", the first.
bool namesTheSecondOfAPair(const QString &letters, const QString &lastWord)
{
    if (letters.contains(QLatin1String("ak")) || letters.contains(QLatin1String("th"))
        || letters.contains(QLatin1String("kh")))
        return true;
    return letters.endsWith(QLatin1String("ii")) && lastWord != QLatin1String("i");
}

} // namespace

int HijriDateInfo::parseMonthNumber(const QString &english, const std::optional<QString> &arabic)
{
    if (arabic) {
        for (const auto &[name, month] : kArabicMonths) {
            if (arabic->contains(QString::fromUtf16(name)))
                return month;
        }
    }
    QString name;
    QString lastWord;
    bool betweenWords = false;
    for (const QChar c : english.toLower()) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
            if (betweenWords)
                lastWord.clear();
            betweenWords = false;
            name += c;
            lastWord += c;
        } else {
            betweenWords = true;
        }
    }
    if (name.startsWith(QLatin1String("muh")))
        return 1;
    if (name.startsWith(QLatin1String("saf")))
        return 2;
    if (name.startsWith(QLatin1String("rabi")))
        return namesTheSecondOfAPair(name, lastWord) ? 4 : 3;
    if (name.startsWith(QLatin1String("jum")))
        return namesTheSecondOfAPair(name, lastWord) ? 6 : 5;
    if (name.startsWith(QLatin1String("raj")))
        return 7;
    if (name.startsWith(QLatin1String("shaw")))
        return 10;
    if (name.startsWith(QLatin1String("sha")))
        return 8;
    if (name.startsWith(QLatin1String("ram")))
        return 9;
    if (name.startsWith(QLatin1String("dhu")) || name.startsWith(QLatin1String("zul")) || name.startsWith(QLatin1String("zil")))
        return (name.contains(QLatin1Char('q')) || name.contains(QLatin1Char('k'))) ? 11 : 12;
    return 0;
}
