/*
 * Holds the fixed table of category icons and looks keys up in it, so that a stored key not found
 * there still gets a drawable glyph.
 */
#include "ui/features/tasbih/view_models/tasbih_icons.h"

const QList<TasbihIconChoice> &tasbihIconChoices()
{
    // Built once, on first use. The default choice must stay first, because tasbihIconGlyph falls
    // back to the first entry.
    static const QList<TasbihIconChoice> choices{
        {"radio_button_checked", "Default"}, {"mosque", "Mosque"},    {"schedule", "Daily"},
        {"wb_sunny", "Morning"},             {"nights_stay", "Evening"}, {"auto_awesome", "Dhikr"},
        {"menu_book", "Quran"},              {"favorite", "Heart"},   {"star", "Star"},
        {"self_improvement", "Dua"},
    };
    return choices;
}

int tasbihIconIndex(const QString &key)
{
    const QList<TasbihIconChoice> &choices = tasbihIconChoices();
    for (qsizetype i = 0; i < choices.size(); ++i) {
        if (choices[i].key == key)
            return int(i);
    }
    return -1;
}

QString tasbihIconGlyph(const QString &key)
{
    return tasbihIconIndex(key) >= 0 ? key : tasbihIconChoices().first().key;
}

#include "moc_tasbih_icons.cpp"
