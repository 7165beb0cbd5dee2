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
    self.m_loaded = true;
    const QString presentation = preferences.getString(QStringLiteral("home_presentation")).value_or(QStringLiteral("immersive"));
    if (presentation != self.m_presentation) {
        self.m_presentation = presentation;
        emit self.presentationChanged();
    }
}
