#pragma once

#include <QStringList>

#include <memory>

#include "../prayer_day/location_fakes.h"
#include "analytics_capture.h"
