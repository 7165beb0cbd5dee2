#pragma once

#include <QString>

// The viewer and a friend of the social screens' tests, as the backend's
// database knows them.
inline const QString kSelf = QStringLiteral("0000000a-0000-4000-8000-0000000000a1");
inline const QString kAmina = QStringLiteral("0000000b-0000-4000-8000-0000000000b2");
