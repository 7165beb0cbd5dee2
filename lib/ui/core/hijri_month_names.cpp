/*
 * Supplies Hijri month names, the tags of a Hijri day and Arabic-Indic digits, as free functions
 * and, through one shared object, to QML. The tags are looked up in the fixed events table by
 * month and day.
 */
#include "ui/core/hijri_month_names.h"

#include "ui/core/islamic_events_data.h"
#include "utils/qml_singleton.h"

const QStringList &hijriMonthNames()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QStringList names = {
        QStringLiteral("Muharram"),      QStringLiteral("Safar"),
        QStringLiteral("Rabi al-Awwal"), QStringLiteral("Rabi al-Thani"),
        QStringLiteral("Jumada al-Ula"), QStringLiteral("Jumada al-Akhirah"),
        QStringLiteral("Rajab"),         QStringLiteral("Sha\u02BFban"),
        QStringLiteral("Ramadan"),       QStringLiteral("Shawwal"),
        QStringLiteral("Dhu al-Qa\u02BFdah"), QStringLiteral("Dhu al-Hijjah"),
    };
    return names;
}

const QStringList &hijriMonthNamesArabic()
{
    static const QStringList names = {
        QStringLiteral("محرم"),        QStringLiteral("صفر"),         QStringLiteral("ربيع الأول"),
        QStringLiteral("ربيع الآخر"),  QStringLiteral("جمادى الأولى"), QStringLiteral("جمادى الآخرة"),
        QStringLiteral("رجب"),         QStringLiteral("شعبان"),       QStringLiteral("رمضان"),
        QStringLiteral("شوال"),        QStringLiteral("ذو القعدة"),   QStringLiteral("ذو الحجة"),
    };
    return names;
}

QString hijriMonthName(int month, const QString &fallback)
{
    // Month 9 reads index 8, Ramadan; 0 or 13 gives the fallback instead of an index outside the
    // list.
    return month >= 1 && month <= 12 ? hijriMonthNames().at(month - 1) : fallback;
}

QStringList hijriDayTags(int month, int day, bool isFriday)
{
    QStringList tags;
    // The lookup gives null on a day without an event. The 13th of month 12 gets Days of Tashreeq,
    // then White day; the 1st of month 1 gets no event tag, as its event is not marked isSunnah.
    if (const IslamicEvent *event = IslamicEventsData::fixedEvents().value(IslamicEventMap::key(month, day));
        event && event->isSunnah)
        tags << (event->name == QLatin1String("Ramadan Start") ? QStringLiteral("Ramadan") : event->name);
    if (day >= 13 && day <= 15)
        tags << QStringLiteral("White day");
    if (isFriday)
        tags << QStringLiteral("Jumu\u02BFah");
    return tags;
}

QString toArabicDigits(qint64 n)
{
    QString text = QString::number(n);
    for (QChar &c : text) {
        // U+0660 is the Arabic-Indic zero, so 7 becomes U+0667.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(0x0660 + (c.unicode() - u'0'));
    }
    return text;
}

HijriNames *HijriNames::create(QQmlEngine *, QJSEngine *)
{
    static HijriNames names;
    return exposeToQml(names);
}

#include "moc_hijri_month_names.cpp"
