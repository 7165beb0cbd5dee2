#pragma once

#include <QTemporaryDir>

#include <memory>

#include "preferences/preferences.h"

// A preferences store in the folder, made the shared one, with the place set
// to Doha, Qatar; the caller clears the shared store when done.
inline std::unique_ptr<Preferences> sharedDohaPreferences(const QTemporaryDir &folder)
{
    auto preferences = std::make_unique<Preferences>(folder.filePath(QStringLiteral("prefs.sqlite")));
    Preferences::setShared(preferences.get());
    preferences->setString(QStringLiteral("user_country"), QStringLiteral("Qatar"));
    preferences->setString(QStringLiteral("user_city"), QStringLiteral("Doha"));
    return preferences;
}
