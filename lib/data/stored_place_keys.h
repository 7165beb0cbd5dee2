#pragma once

#include <QString>

// The preference keys of the place the user chose: onboarding and the
// location settings write them, and every screen that shows the place reads
// them.
namespace stored_place {

inline const QString kUserCity = QStringLiteral("user_city");
inline const QString kUserCountry = QStringLiteral("user_country");

} // namespace stored_place
