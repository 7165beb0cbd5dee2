#pragma once

#include <QCoroTask>

#include <memory>

#include "data/services/quran/audio/audio_backend.h"

// Starts the player's loaded source and completes when playback ends: the
// file or clip played to its end, or someone stopped or paused the player.
// Fails with AudioError when the player reports a failure first. The
// completion comes from the event loop, never inside the player's signal.
QCoro::Task<> playToEnd(std::shared_ptr<AudioBackend> player);
