/*
 * Keeps the home presentation in one process-wide object behind static functions. Reading goes
 * through a one-time load from the shared preferences, while setting writes to the store before
 * touching the value in memory.
 */
#include "providers/home_variant.h"

#include "utils/shared_stores.h"


HomeVariant &HomeVariant::instance()
{
    static HomeVariant variant;
    return variant;
}

void HomeVariant::load()
{
    HomeVariant &self = instance();
    if (self.m_loaded)
        return;
    Preferences &preferences = sharedPreferences();
    // Set only after the store was obtained, so if sharedPreferences() throws, the next call tries
    // again.
    self.m_loaded = true;
    const QString presentation = preferences.getString(QStringLiteral("home_presentation")).value_or(QStringLiteral("immersive"));
    if (presentation != self.m_presentation) {
        self.m_presentation = presentation;
        emit self.presentationChanged();
    }
}

QString HomeVariant::getPresentation()
{
    load();
    return instance().m_presentation;
}

void HomeVariant::setPresentation(const QString &value)
{
    HomeVariant &self = instance();
    // The write comes before the comparison, so choosing "immersive" on a fresh run is stored
    // though no signal follows. A first load() after this reads the new choice back.
    if (!sharedPreferences().setString(QStringLiteral("home_presentation"), value))
        throw PreferencesError("the home presentation could not be stored");
    if (value == self.m_presentation)
        return;
    self.m_presentation = value;
    emit self.presentationChanged();
}

// The stored preference is left alone and no signal is sent.
void HomeVariant::resetForTests()
{
    HomeVariant &self = instance();
    self.m_loaded = false;
    self.m_presentation = QStringLiteral("immersive");
}

#include "moc_home_variant.cpp"
