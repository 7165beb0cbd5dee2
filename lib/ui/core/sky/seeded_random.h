#pragma once

#include <QtGlobal>

// A pseudo-random sequence that depends only on its seed, so stars stand in
// the same places on every paint and on every platform (mulberry32).
class SeededRandom {
public:
    explicit SeededRandom(quint32 seed) : m_state(seed) {}
    // The next value in [0, 1).
    double next();

private:
    quint32 m_state;
};
