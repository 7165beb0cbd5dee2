/*
 * Stores the detected city and country and emits changed() only when a text differs, so setting
 * the same one again is silent.
 */
#include "ui/features/places/view_models/detected_location_model.h"

void DetectedLocationModel::setCity(const QString &city)
{
    if (m_city == city)
        return;
    m_city = city;
    emit changed();
}

void DetectedLocationModel::setCountry(const QString &country)
{
    if (m_country == country)
        return;
    m_country = country;
    emit changed();
}

#include "moc_detected_location_model.cpp"
