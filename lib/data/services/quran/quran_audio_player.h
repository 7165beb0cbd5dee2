#pragma once

// Plays a recitation with verse timings; one per screen that plays.
class QuranAudioPlayer {
public:
    virtual ~QuranAudioPlayer() = default;
};
