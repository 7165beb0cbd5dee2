#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <array>

#include "ui/features/home/view_models/home_sky_state.h"

class AssetBundle;

// A verse shown on the phone home: the Arabic between ornate parentheses, a
// one-sentence English rendering, and its reference ("Ibrahim · 14:40").
struct WindowAyah {
    Q_GADGET
    QML_VALUE_TYPE(windowAyah)
    Q_PROPERTY(QString arabic MEMBER arabic CONSTANT)
    Q_PROPERTY(QString english MEMBER english CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)

public:
    QString arabic;
    QString english;
    QString label;

    bool operator==(const WindowAyah &) const = default;
};
Q_DECLARE_METATYPE(WindowAyah)

// The verses of the prayer windows (four per sky state) and of rest days
// (six), read from the asset assets/data/home_verses.json. The day's verse
// turns at local midnight.
class WindowAyahs {
public:
    static constexpr qsizetype kMaxAssetBytes = 256 * 1024;
    static constexpr const char *kAssetPath = "assets/data/home_verses.json";

    // Empty lists when the asset is missing, too large or malformed.
    static WindowAyahs fromJson(const QByteArray &json);
    static WindowAyahs fromAssets(AssetBundle &assets);
    // The process's verses, read from the shared assets on first use.
    static const WindowAyahs &shared();

    const QList<WindowAyah> &window(HomeSkyState state) const { return m_window[int(state)]; }
    const QList<WindowAyah> &rest() const { return m_rest; }
    bool isEmpty() const { return m_rest.isEmpty(); }

    // Calendar days from 1 January of now's year (0 on 1 January); counted as
    // dates, so a clock change never shifts it.
    static int dayIndex(const QDateTime &now);
    // Nothing (an empty verse) when that list is empty.
    WindowAyah todaysWindowAyah(HomeSkyState state, const QDateTime &now) const;
    WindowAyah todaysRestAyah(const QDateTime &now) const;

private:
    std::array<QList<WindowAyah>, 5> m_window;
    QList<WindowAyah> m_rest;
};
