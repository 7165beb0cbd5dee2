/*
 * Protects bytes in memory by XORing them and putting a tag made from the entropy in front, which
 * unprotect() checks before it undoes the XOR.
 */
#pragma once

#include <QByteArray>
#include <QHash>

#include <optional>

#include "secrets/protected_preference_store.h"

// Stands in for Windows' data protection: the bytes come back only with the
// same entropy.
class FakeProtector : public DataProtector {
public:
    // Makes protect() refuse; unprotect() does not look at it.
    bool fail = false;

    std::optional<QByteArray> protect(const QByteArray &data, const QByteArray &entropy) override
    {
        if (fail || data.isEmpty())
            return std::nullopt;
        return entropyTag(entropy) + scramble(data);
    }
    std::optional<QByteArray> unprotect(const QByteArray &data, const QByteArray &entropy) override
    {
        const QByteArray tag = entropyTag(entropy);
        if (!data.startsWith(tag))
            return std::nullopt;
        return scramble(data.mid(tag.size()));
    }

private:
    // The colon closes the number, so tag 12 is no prefix of tag 123.
    static QByteArray entropyTag(const QByteArray &entropy) { return QByteArray::number(qHash(entropy)) + ':'; }
    static QByteArray scramble(QByteArray data)
    {
        for (char &c : data)
            c = char(c ^ 0x5A);
        return data;
    }
};
