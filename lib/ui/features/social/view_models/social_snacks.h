#pragma once

#include <QString>

// The short notices of the buddy pages, at the bottom of the window.
namespace SocialSnacks {

inline const QString kSomethingWrong = QStringLiteral("Something went wrong. Please try again.");

void show(const QString &message);

} // namespace SocialSnacks
