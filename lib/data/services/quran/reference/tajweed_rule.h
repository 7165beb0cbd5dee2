#pragma once

#include <QString>

// One rule of recitation as the rules file gives it.
struct TajweedRule {
    // Unique within the file: the screen tells the playing card by it.
    QString id;
    QString name;
    // A short second title shown after the name.
    QString subtitle;
    QString description;
    // The Arabic text of an example.
    QString exampleAyah;
    // Where the example comes from, shown as plain text.
    QString exampleReference;
    // The example recording's file name inside the tajweed audio folder.
    QString audioAsset;

    friend bool operator==(const TajweedRule &, const TajweedRule &) = default;
};
