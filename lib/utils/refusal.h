#pragma once

#include <QString>

#include <stdexcept>

// A refused user action: the sentence to show the user. Screens show it as
// displayText(), after their own prefix.
class Refusal : public std::runtime_error {
public:
    explicit Refusal(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString &message() const { return m_message; }
    QString displayText() const { return QStringLiteral("Exception: ") + m_message; }

private:
    QString m_message;
};
