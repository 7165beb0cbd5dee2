/*
 * Turns the text of a configuration asset into a key-value table and keeps one shared copy for the
 * process. Loading throws if the asset gives no text, while parsing never rejects a line: it skips
 * what it cannot use.
 */
#include "utils/env_config.h"

#include "asset_bundle/asset_bundle.h"

#include <QStringList>

namespace {
EnvConfig &sharedConfig()
{
    static EnvConfig config;
    return config;
}

QString unquote(const QString &value)
{
    // A lone quote is both first and last character; the length check keeps it as a value.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}
} // namespace

EnvConfig EnvConfig::parse(const QString &text)
{
    EnvConfig config;
    config.m_loaded = true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Only the first '=' splits, so A=b=c gives key A the value b=c. A line with no '=' or
        // nothing before it is dropped.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Trimming comes before unquoting, so spaces inside quotes survive. A repeated key keeps
        // its last value.
        config.m_values.insert(key, unquote(line.mid(equals + 1).trimmed()));
    }
    return config;
}

EnvConfig EnvConfig::load(AssetBundle &assets, const QString &path)
{
    const auto text = assets.loadString(path);
    if (!text)
        throw EnvConfigError("the asset " + path.toStdString() + " was not found in " + assets.root().toStdString());
    return parse(*text);
}

std::optional<QString> EnvConfig::get(const QString &key) const
{
    const QString value = m_values.value(key);
    if (value.isEmpty())
        return std::nullopt;
    return value;
}

const EnvConfig &EnvConfig::shared() { return sharedConfig(); }
void EnvConfig::setShared(EnvConfig config) { sharedConfig() = std::move(config); }
