#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <stdexcept>

class AssetBundle;

class EnvConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The ".env" configuration asset: KEY=VALUE lines (blank lines and lines
// starting with # are skipped; a value may be quoted). The values are
// secrets of the installation: nothing here ever prints them.
class EnvConfig {
public:
    EnvConfig() = default;

    // Throws EnvConfigError when the asset is missing or unreadable.
    static EnvConfig load(AssetBundle &assets, const QString &path = QStringLiteral(".env"));
    static EnvConfig parse(const QString &text);

    bool isLoaded() const { return m_loaded; }
    // Absent when the key is missing or empty.
    std::optional<QString> get(const QString &key) const;

    // The configuration start-up loaded (empty until then, or when it failed).
    static const EnvConfig &shared();
    static void setShared(EnvConfig config);

private:
    bool m_loaded = false;
    QHash<QString, QString> m_values;
};
