/*
 * Builds the Windows SecretStore out of the preferences store and the DPAPI wrappers, converting
 * between QByteArray and the self-wiping DpapiBytes on the way.
 */
#include <QtGlobal>

#ifdef Q_OS_WIN

#include "secrets/windows_dpapi.h"
#include "secrets/protected_preference_store.h"

#include "preferences/preferences.h"

namespace {

DpapiBytes bytes(const QByteArray &data) { return DpapiBytes(data.begin(), data.end()); }

class DpapiProtector : public DataProtector {
public:
    std::optional<QByteArray> protect(const QByteArray &data, const QByteArray &entropy) override
    {
        return wrap(dpapiProtect(bytes(data), bytes(entropy)));
    }
    std::optional<QByteArray> unprotect(const QByteArray &data, const QByteArray &entropy) override
    {
        return wrap(dpapiUnprotect(bytes(data), bytes(entropy)));
    }

private:
    static std::optional<QByteArray> wrap(const std::optional<DpapiBytes> &result)
    {
        if (!result)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(result->data()), qsizetype(result->size()));
    }
};

} // namespace

// Takes Preferences::shared() as it is at this moment, so setShared() must come first; made with
// null, the store reads nothing and its writes throw.
std::shared_ptr<SecretStore> createSecretStore(const QByteArray &entropy)
{
    return std::make_shared<ProtectedPreferenceStore>(Preferences::shared(), std::make_shared<DpapiProtector>(),
                                                      entropy);
}

#endif
