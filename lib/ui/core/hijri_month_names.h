#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// How the desktop pages name Hijri months and mark Hijri days.

// English names, index = month − 1 (months 8 and 11 with U+02BF).
const QStringList &hijriMonthNames();
const QStringList &hijriMonthNamesArabic();
// The English name of months 1 to 12, else the fallback.
QString hijriMonthName(int month, const QString &fallback);
// The tags of a Hijri day, in order: its authentic fixed event ("Ramadan
// Start" shown as "Ramadan"), "White day" on the 13th to 15th, "Jumuʿah" on a
// Friday.
QStringList hijriDayTags(int month, int day, bool isFriday);
// The decimal text with Arabic-Indic digits; a minus sign stays.
QString toArabicDigits(qint64 n);

// The same for QML: HijriNames.monthName(9, "").
class HijriNames : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QStringList monthNames READ monthNames CONSTANT)
    Q_PROPERTY(QStringList monthNamesArabic READ monthNamesArabic CONSTANT)

public:
    static QStringList monthNames() { return hijriMonthNames(); }
    static QStringList monthNamesArabic() { return hijriMonthNamesArabic(); }
    Q_INVOKABLE static QString monthName(int month, const QString &fallback) { return hijriMonthName(month, fallback); }
    Q_INVOKABLE static QStringList dayTags(int month, int day, bool isFriday) { return hijriDayTags(month, day, isFriday); }
    Q_INVOKABLE static QString arabicDigits(qint64 n) { return toArabicDigits(n); }

    static HijriNames *create(QQmlEngine *, QJSEngine *);

private:
    HijriNames() = default;
};
