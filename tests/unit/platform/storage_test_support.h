#pragma once

#include <QDateTime>
#include <QDebug>
#include <QVariant>

#include <bit>
#include <ostream>

// Readable QVariants in failure messages.
inline void PrintTo(const QVariant &value, std::ostream *os)
{
    QString text;
    QDebug(&text) << value;
    *os << text.toStdString();
}

// Same type and equal; doubles by their bits, so -0.0, infinities and NaN
// count as stored exactly only when they are; date-times with their time spec.
inline bool sameStored(const QVariant &a, const QVariant &b)
{
    if (a.metaType() != b.metaType())
        return false;
    if (a.metaType().id() == QMetaType::Double)
        return std::bit_cast<quint64>(a.toDouble()) == std::bit_cast<quint64>(b.toDouble());
    // QDateTime's == compares instants only; local and UTC must stay apart.
    if (a.metaType().id() == QMetaType::QDateTime && a.toDateTime().timeSpec() != b.toDateTime().timeSpec())
        return false;
    return a == b;
}
