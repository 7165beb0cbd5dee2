#pragma once

#include <QColor>
#include <QDateTime>
#include <QMetaType>
#include <QString>

#include <optional>

#include "domain/models/icon_data.h"

// One goal of the achievement catalogue with its progress. A value.
struct Achievement {
    QString id;
    QString title;
    QString description = {};
    IconData icon = starIcon();
    QColor color = QColor::fromRgba(0xFFFFD700);
    // The progress at which it unlocks (some goals use fixed thresholds
    // instead; see the achievement check).
    int target = 1;
    int current = 0;
    bool isUnlocked = false;
    // Kept when the achievement is locked again.
    std::optional<QDateTime> unlockedDate = {};
    QString category = QStringLiteral("general");

    // Glyphs of the shipped Material Icons font.
    static IconData materialIcon(qint64 codePoint) { return IconData{codePoint, QStringLiteral("MaterialIcons"), {}}; }
    static IconData starIcon() { return materialIcon(0xE838); }
    static IconData homeIcon() { return materialIcon(0xE88A); }

    friend bool operator==(const Achievement &a, const Achievement &b)
    {
        return a.id == b.id && a.title == b.title && a.description == b.description && a.icon == b.icon
            && a.color.rgba() == b.color.rgba() && a.target == b.target && a.current == b.current
            && a.isUnlocked == b.isUnlocked && a.unlockedDate == b.unlockedDate && a.category == b.category;
    }
};
Q_DECLARE_METATYPE(Achievement)
