/*
 * Steps a 32-bit state, scrambles it and divides by 2^32, never reaching 1.
 */
#include "seeded_random.h"

double SeededRandom::next()
{
    // mulberry32 (Tommy Ettinger, public domain).
    m_state += 0x6D2B79F5u;
    quint32 t = m_state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    t ^= t >> 14;
    return double(t) / 4294967296.0;
}
