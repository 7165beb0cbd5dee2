#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <future>

class AssetBundle;
class QJSEngine;
class QQmlEngine;

// The typefaces shipped in the asset folder ("assets/fonts/..."), loaded
// once at start; nothing is fetched at run time. QML reads the family names
// from here (AppFonts.icons, ...).
class AppFonts : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString poppins READ poppins CONSTANT)
    Q_PROPERTY(QString reemKufi READ reemKufi CONSTANT)
    Q_PROPERTY(QString amiri READ amiri CONSTANT)
    Q_PROPERTY(QString instrumentSerif READ instrumentSerif CONSTANT)
    Q_PROPERTY(QString inter READ inter CONSTANT)
    Q_PROPERTY(QString interNumeral READ interNumeral CONSTANT)
    Q_PROPERTY(QString icons READ icons CONSTANT)
    Q_PROPERTY(QString quran READ quran CONSTANT)
    Q_PROPERTY(QString iconsOutlined READ iconsOutlined CONSTANT)
    Q_PROPERTY(QString iconsRound READ iconsRound CONSTANT)
    Q_PROPERTY(QString poppinsNumeral READ poppinsNumeral CONSTANT)

public:
    static QString poppins() { return QStringLiteral("Poppins"); }
    static QString reemKufi() { return QStringLiteral("Reem Kufi"); }
    static QString amiri() { return QStringLiteral("Amiri"); }
    static QString instrumentSerif() { return QStringLiteral("Instrument Serif"); }
    static QString inter() { return QStringLiteral("Inter"); }
    // Inter whose figures are its tabular forms: the text engine cannot
    // switch font features per style, so the build makes them the default.
    static QString interNumeral() { return QStringLiteral("Inter Numeral"); }
    // The icon font whose code points (and ligature names) the icons use.
    static QString icons() { return QStringLiteral("Material Icons"); }
    // The face of the Quran text (the words' text_qpc_hafs).
    static QString quran() { return QStringLiteral("Amiri Quran"); }
    static QString iconsOutlined() { return QStringLiteral("Material Icons Outlined"); }
    static QString iconsRound() { return QStringLiteral("Material Icons Round"); }
    // Poppins whose digits all have one advance, for live countdowns:
    // Poppins has no tabular figures, so the build makes them.
    static QString poppinsNumeral() { return QStringLiteral("Poppins Numeral"); }

    // An icon name as the screens write it ("schedule", "schedule_outlined",
    // "schedule_rounded"): the icon font of its style and its plain name.
    struct Icon {
        QString family;
        QString ligature;
    };
    static Icon icon(const QString &name);
    Q_INVOKABLE static QString iconFamilyOf(const QString &name);
    Q_INVOKABLE static QString iconLigature(const QString &name);

    // The asset paths of the shipped font files.
    static const QStringList &files();
    // Registers every shipped font with the text engine (once per process; a
    // later call does nothing) and returns the families it registered. A
    // missing or unreadable file is reported and skipped: text then falls
    // back to a system face.
    static QStringList loadBundled(const AssetBundle &assets);
    // The same, on a thread of its own, so that reading the files overlaps
    // what start-up does before its first text; the result (or its end, when
    // dropped) must be awaited before any text is laid out and before the
    // application object goes.
    static std::future<QStringList> loadBundledAside(const AssetBundle &assets);
    // Waits for the font lookups loadBundledAside leaves on the shared pool.
    // They read the font database, which goes with the application object,
    // so whoever owns that object calls this before it goes: a program that
    // ends at once would otherwise abort in them.
    static void finishAside();

    // The family to draw an icon in: the icon font for an icon that names
    // none (or names it the way icon data does, "MaterialIcons").
    Q_INVOKABLE static QString iconFamily(const QString &requested);

    static AppFonts *create(QQmlEngine *, QJSEngine *);

private:
    AppFonts() = default;
};
