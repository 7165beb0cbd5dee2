/*
 * Holds back commands until the engine has reported both a first position and a seekable source,
 * in either order; whichever report completes the pair releases them through releaseHeld().
 */
#include "data/services/quran/audio/media_command_gate.h"

#include <algorithm>

void MediaCommandGate::sourceChanged()
{
    // The speed is not reset, so it carries over to the new source.
    m_started = false;
    m_seekable = false;
    m_failed = false;
    m_duration.reset();
    m_heldSeek.reset();
}

void MediaCommandGate::seek(qint64 positionMs)
{
    if (!takesCommands()) {
        // A later seek overwrites this one, so only the latest is released.
        m_heldSeek = positionMs;
        return;
    }
    m_engine.seek(clamped(positionMs));
}

void MediaCommandGate::setSpeed(double speed)
{
    m_speed = speed;
    if (takesCommands())
        m_engine.setSpeed(speed);
}

void MediaCommandGate::durationReported(qint64 durationMs)
{
    // A zero or negative report leaves the duration as it was, which keeps the upper bound in
    // clamped() from going below 0.
    if (durationMs > 0)
        m_duration = durationMs;
}

void MediaCommandGate::positionReported(qint64)
{
    if (m_started)
        return;
    m_started = true;
    releaseHeld();
}

void MediaCommandGate::seekableReported(bool seekable)
{
    if (m_seekable == seekable)
        return;
    m_seekable = seekable;
    releaseHeld();
}

void MediaCommandGate::releaseHeld()
{
    if (!takesCommands())
        return;
    // Each source starts at the engine's normal speed.
    if (m_speed != 1.0)
        m_engine.setSpeed(m_speed);
    if (const std::optional<qint64> held = std::exchange(m_heldSeek, std::nullopt))
        m_engine.seek(clamped(*held));
}

bool MediaCommandGate::failureReported(const QString &message)
{
    if (m_failed)
        return false;
    m_failed = true;
    m_engine.fail(message);
    return true;
}

qint64 MediaCommandGate::clamped(qint64 positionMs) const
{
    const qint64 atLeastZero = std::max<qint64>(positionMs, 0);
    // With a duration of 1000, a seek to 5000 becomes 999 and one to -20 becomes 0.
    return m_duration ? std::min(atLeastZero, *m_duration - 1) : atLeastZero;
}
