/*
 * Renders the stored widget entries and then the redraw requests as tab-separated lines, reading
 * the storage without changing it. Keys, string values and provider names go through the same JSON
 * quoting, so tabs and line breaks inside them appear escaped.
 */
#include "data/services/widgets/widget_storage_dump.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "data/services/widgets/local_widget_storage.h"

namespace {

QString quoted(const QString &text)
{
    // A one-element JSON array is the simplest way to get a JSON string.
    const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // Drops the array's brackets and keeps the quotes: ["a"] is 5 bytes, and the 3 from index 1
    // are "a" with its quotes.
    return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QString describe(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QStringLiteral("bool\t") + (value.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
    case QMetaType::QString:
        return QStringLiteral("string\t") + quoted(value.toString());
    // Everything that is neither bool nor string is printed as a 64-bit integer.
    default:
        return QStringLiteral("int\t") + QString::number(value.toLongLong());
    }
}

} // namespace

QString dumpWidgetStorage(const LocalWidgetStorage &storage)
{
    QString text;
    for (const auto &[key, value] : storage.entries())
        text += quoted(key) + QLatin1Char('\t') + describe(value) + QLatin1Char('\n');
    text += QStringLiteral("redraws:\n");
    for (const WidgetRedraw &redraw : storage.redraws())
        text += quoted(redraw.provider) + QLatin1Char('\t') + redraw.at.toString(Qt::ISODateWithMs) + QLatin1Char('\n');
    return text;
}
