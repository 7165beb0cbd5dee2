#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The international digits that a chat link needs, from a number as the
// user typed it.
class WhatsAppNumber {
public:
    // A number starting with "+" gives its digits as they are; any other is
    // read as a national number of the first hint region under which it is
    // valid, and gives that region's calling code and the national number.
    // Nothing when the text has no digits or no hint makes it valid. Never
    // throws.
    static std::optional<QString> digitsFor(const QString &typed, const QStringList &regionHints);
};
