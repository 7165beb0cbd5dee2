#pragma once

#include <QString>

#include "data/repositories/social/social_rows.h"

// The short notices of the buddy pages, at the bottom of the window.
namespace SocialSnacks {

inline const QString &kSomethingWrong = social_rows::kSomethingWrong;

void show(const QString &message);

} // namespace SocialSnacks
