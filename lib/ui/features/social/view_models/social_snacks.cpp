/*
 * Shows a message through the snack bar service, in dark grey for four seconds.
 */
#include "ui/features/social/view_models/social_snacks.h"

#include <QColor>

#include "data/services/messages/snack_bar_service.h"

using namespace std::chrono_literals;

void SocialSnacks::show(const QString &message) { SnackBarService::instance().show(message, QColor(0x32, 0x32, 0x32), 4s); }
