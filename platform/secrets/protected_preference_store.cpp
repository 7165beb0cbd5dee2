/*
 * Stores each secret as protected bytes in base64 text, one preference per name. Writing protects,
 * encodes and stores; reading goes the opposite way and needs the same entropy. Nothing here
 * suspends, so each coroutine runs straight through.
 */
#include "secrets/protected_preference_store.h"

#include "preferences/preferences.h"

ProtectedPreferenceStore::ProtectedPreferenceStore(Preferences *preferences, std::shared_ptr<DataProtector> protector,
                                                   QByteArray entropy)
    : m_preferences(preferences), m_protector(std::move(protector)), m_entropy(std::move(entropy))
{
}

QCoro::Task<std::optional<QByteArray>> ProtectedPreferenceStore::read(QString name)
{
    std::optional<QByteArray> secret;
    try {
        const auto text = m_preferences ? m_preferences->getString(preferenceKey(name)) : std::nullopt;
        if (text && !text->isEmpty()) {
            // Strict decoding: by default Qt skips invalid characters, which would hand altered
            // bytes to unprotect().
            const auto decoded = QByteArray::fromBase64Encoding(text->toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
            if (decoded)
                secret = m_protector->unprotect(*decoded, m_entropy);
        }
    } catch (...) {
        // Whatever was thrown, the caller sees an absent secret.
        secret.reset();
    }
    co_return secret;
}

QCoro::Task<void> ProtectedPreferenceStore::write(QString name, QByteArray secret)
{
    // Comes before the preferences are touched, so when protecting fails the earlier secret stays.
    const auto protectedBytes = m_protector->protect(secret, m_entropy);
    if (!protectedBytes)
        throw SecretStoreError(SecretStoreError::Reason::protectFailed, "the secret could not be protected");
    if (!m_preferences || !m_preferences->setString(preferenceKey(name), QString::fromLatin1(protectedBytes->toBase64())))
        throw SecretStoreError(SecretStoreError::Reason::storeFailed, "the protected secret could not be stored");
    co_return;
}

QCoro::Task<void> ProtectedPreferenceStore::clear(QString name)
{
    if (m_preferences)
        m_preferences->remove(preferenceKey(name));
    co_return;
}
