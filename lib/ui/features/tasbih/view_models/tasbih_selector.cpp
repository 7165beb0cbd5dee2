/*
 * Turns the counter's lists into display-ready rows in one pass over the items, looking up each
 * item's category and counting the finished ones on the way. The badge text and the all-done flag
 * come from that same count, so they agree with the rows' check glyphs.
 */
#include "ui/features/tasbih/view_models/tasbih_selector.h"

#include "ui/features/tasbih/view_models/tasbih_icons.h"

TasbihSelectorContent TasbihSelectorContent::build(const QList<TasbihItem> &items,
                                                   const QList<TasbihCategory> &categories,
                                                   const QSet<QString> &completedIds, qsizetype currentIndex)
{
    TasbihSelectorContent content;
    qsizetype doneCount = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const TasbihItem &item = items[i];
        const TasbihCategory *category = nullptr;
        for (const TasbihCategory &candidate : categories) {
            if (candidate.id == item.categoryId) {
                category = &candidate;
                break;
            }
        }
        TasbihSelectorRow row;
        row.index = int(i);
        row.id = item.id;
        row.name = item.name;
        row.arabicText = item.arabicText;
        row.done = completedIds.contains(item.id);
        row.current = i == currentIndex;
        row.glyph = row.done ? QStringLiteral("check") : tasbihIconGlyph(category ? category->icon : QString());
        row.categoryName = category ? category->name : QString();
        row.targetText = QString::number(item.targetCount);
        // Counting rows rather than completedIds keeps ids outside the item list out of the badge:
        // three items, two of them done, give "2/3".
        doneCount += row.done;
        content.rows.append(row);
    }
    content.progressText = QStringLiteral("%1/%2").arg(doneCount).arg(items.size());
    // An empty list has 0 == 0, so without the first test it would count as all done.
    content.allDone = !items.isEmpty() && doneCount == items.size();
    return content;
}

#include "moc_tasbih_selector.cpp"
