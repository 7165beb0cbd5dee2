#pragma once

#include <QString>

#include <memory>

class BoxStore;
class Preferences;

// The application's two stores in a data folder, opened as start-up opens
// them: the box store with its adapters and the boxes every feature expects
// to find open, and the preferences file. Both throw when the store cannot
// be opened. A record that cannot be read is left out of its box and
// reported.
namespace app_stores {

std::unique_ptr<BoxStore> openBoxStore(const QString &folder);
std::unique_ptr<Preferences> openPreferences(const QString &folder);

} // namespace app_stores
