/*
 * Keeps the milestone table and answers lookups from it: all() lists the day counts, forDays()
 * scans that list, and tier() turns a row into Qt strings and colours. The star pattern is
 * independent of the table; it comes from a fixed number sequence scaled to the given area.
 */
#include "ui/features/tracking/view_models/milestone_tiers.h"

#include <array>

namespace milestones {

namespace {

struct TierRow {
    int milestone;
    const char *title;
    const char16_t *arabic;
    std::array<QRgb, 3> sky;
};

// Rows must stay in ascending order, because forDays() keeps the last match and tier() falls back
// to the first row. Titles are read as Latin-1, so they should keep to ASCII. Colours are
// 0xAARRGGBB, but QColor::fromRgb ignores the alpha byte and makes them opaque.
const TierRow kTiers[] = {
    {3, "First Steps", u"أُولَى الخُطُوَات", {0xFF0A0F2E, 0xFF232A63, 0xFFC97B8B}},
    {7, "One Week Strong", u"أُسْبُوع كَامِل", {0xFF0A0F2E, 0xFF232A63, 0xFFC97B8B}},
    {14, "Two Weeks In", u"أُسْبُوعَان", {0xFF161B49, 0xFF3D3E7A, 0xFFC97B8B}},
    {21, "Three Weeks Steady", u"ثَبَات", {0xFF1C2156, 0xFF4E4682, 0xFFC58A9A}},
    {30, "A Month, Mashallah", u"شَهْر مُبَارَك", {0xFF232A63, 0xFF6E4A86, 0xFFC97B8B}},
    {60, "Two Months of Devotion", u"شَهْرَان", {0xFF283266, 0xFF5F6193, 0xFFD3A186}},
    {90, "A Season of Salah", u"فَصْل كَامِل", {0xFF2A4573, 0xFF5E6E9E, 0xFFDDA477}},
    {100, "One Hundred Days", u"مِائَة يَوْم", {0xFF2E5580, 0xFF5B7BA6, 0xFFE9B36A}},
    {150, "150 Days Strong", u"قُوَّة وَثَبَات", {0xFF283F71, 0xFF5C5A8C, 0xFFE39F6E}},
    {200, "Two Hundred Days", u"مِائَتَا يَوْم", {0xFF212B5E, 0xFF574A7E, 0xFFDD8F63}},
    {250, "250 Days of Light", u"نُور مُتَواصِل", {0xFF1E2453, 0xFF503E70, 0xFFE08957}},
    {300, "300 Days of Consistency", u"اسْتِمْرَار", {0xFF1B1D4C, 0xFF4A3768, 0xFFE38452}},
    {365, "A Year of Devotion", u"عَام كَامِل", {0xFF191547, 0xFF52356E, 0xFFE8934C}},
    {500, "500 Days of Devotion", u"خَمْسمِائَة يَوْم", {0xFF120E38, 0xFF3A2B54, 0xFFDE7A44}},
    {730, "Two Years with Miqvera", u"عَامَان", {0xFF0A0824, 0xFF281E3E, 0xFFCE6B3A}},
    {1000, "A Thousand Days", u"أَلْف يَوْم", {0xFF04060D, 0xFF1F2A52, 0xFFD4AF37}},
};

// A linear congruential generator over 31 bits, seeded the same every time.
class StarGenerator {
public:
    double next()
    {
        // The state stays below 2^31, so the product fits 64 bits without overflow. From seed 19
        // the first state is 1639449168, which gives about 0.763; the divisor is the largest
        // possible state, so results run from 0 to 1 inclusive.
        m_state = (m_state * 1103515245ULL + 12345ULL) & 0x7FFFFFFFULL;
        return double(m_state) / 2147483647.0;
    }

private:
    quint64 m_state = 19;
};

} // namespace

const QList<int> &all()
{
    static const QList<int> values = [] {
        QList<int> list;
        for (const TierRow &row : kTiers)
            list.append(row.milestone);
        return list;
    }();
    return values;
}

std::optional<int> forDays(int days)
{
    std::optional<int> reached;
    // Each match overwrites the one before: 45 days passes 3, 7, 14, 21 and 30, fails at 60, and
    // leaves 30.
    for (const int milestone : all())
        if (milestone <= days)
            reached = milestone;
    return reached;
}

MilestoneTier tier(int milestone)
{
    const TierRow *found = &kTiers[0];
    for (const TierRow &row : kTiers)
        if (row.milestone == milestone)
            found = &row;
    return {QString::fromLatin1(found->title), QString::fromUtf16(found->arabic),
            {QColor::fromRgb(found->sky[0]), QColor::fromRgb(found->sky[1]), QColor::fromRgb(found->sky[2])}};
}

QList<Star> stars(QSizeF area)
{
    StarGenerator generator;
    QList<Star> list;
    list.reserve(40);
    for (int i = 0; i < 40; ++i) {
        Star star;
        // Each star takes four draws in this order, so adding, dropping or swapping a draw changes
        // the whole pattern. Radius falls between 0.4 and 1.4, opacity between 0.2 and 0.7.
        star.x = generator.next() * area.width();
        star.y = generator.next() * area.height() * 0.8;
        star.radius = generator.next() + 0.4;
        star.opacity = generator.next() * 0.5 + 0.2;
        list.append(star);
    }
    return list;
}

} // namespace milestones
