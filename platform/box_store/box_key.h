#pragma once

#include <QString>

#include <variant>

// A key of a box: an integer or a text. Integer keys sort before text keys;
// integers sort by value, texts by UTF-16 code units.
class BoxKey {
public:
    BoxKey(qint64 key) : m_key(key) {}
    BoxKey(int key) : m_key(qint64(key)) {}
    BoxKey(const QString &key) : m_key(key) {}
    BoxKey(const char *key) : m_key(QString::fromUtf8(key)) {}

    bool isInt() const { return std::holds_alternative<qint64>(m_key); }
    qint64 toInt() const { return isInt() ? std::get<qint64>(m_key) : 0; }
    QString toString() const { return isInt() ? QString::number(std::get<qint64>(m_key)) : std::get<QString>(m_key); }

    friend bool operator==(const BoxKey &a, const BoxKey &b) { return a.m_key == b.m_key; }
    friend bool operator<(const BoxKey &a, const BoxKey &b) { return a.m_key < b.m_key; }

private:
    std::variant<qint64, QString> m_key;
};
