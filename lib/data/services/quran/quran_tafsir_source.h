#pragma once

#include <QList>
#include <QString>

#include <array>

struct QuranSources;

// One commentary the tafsir sheets offer. The ids, languages and order are
// fixed; titles and mirror directories are configuration (they name works
// and authors), with a neutral title when the installation gives none.
struct QuranTafsirSource {
    // The source's tafsir id at the REST service.
    qint64 id = 0;
    QString title;
    // "English" or "Arabic".
    QString language;
    // The work's directory on the mirror ("en-..." or "ar-..."); empty when
    // not configured, and then the mirror is not asked.
    QString slug;

    struct Row {
        qint64 id;
        const char *language;
    };
    // In the picker's order; the first is the default.
    static constexpr std::array<Row, 9> kRows{{{169, "English"},
                                              {168, "English"},
                                              {381, "English"},
                                              {817, "English"},
                                              {14, "Arabic"},
                                              {91, "Arabic"},
                                              {94, "Arabic"},
                                              {92, "Arabic"},
                                              {93, "Arabic"}}};
    static constexpr qint64 kDefaultId = 169;

    // The nine sources in order, named as the sources configure them.
    static QList<QuranTafsirSource> all(const QuranSources &sources);

    friend bool operator==(const QuranTafsirSource &, const QuranTafsirSource &) = default;
};
