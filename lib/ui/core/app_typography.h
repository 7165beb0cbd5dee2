/*
 * Offers the interface's text styles as two stateless QML singletons, one for Latin and one for
 * Arabic text. QML reads the named styles as constant properties, and C++ calls the same static
 * getters without an instance. For other weights and sizes, both use the invokable builders, which
 * the Arabic headings here also go through. The Latin getters return references to kept styles,
 * the Arabic ones return new values.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"

// Forward declarations are enough, since create takes the engines by pointer.
class QJSEngine;
class QQmlEngine;

// The Latin interface styles, all in Poppins.
class AppTypography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppTextStyle displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(AppTextStyle displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(AppTextStyle headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(AppTextStyle headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(AppTextStyle headlineSmall READ headlineSmall CONSTANT)
    Q_PROPERTY(AppTextStyle titleLarge READ titleLarge CONSTANT)
    Q_PROPERTY(AppTextStyle titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(AppTextStyle titleSmall READ titleSmall CONSTANT)
    Q_PROPERTY(AppTextStyle bodyMedium READ bodyMedium CONSTANT)
    Q_PROPERTY(AppTextStyle bodySmall READ bodySmall CONSTANT)
    Q_PROPERTY(AppTextStyle labelLarge READ labelLarge CONSTANT)
    Q_PROPERTY(AppTextStyle labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(AppTextStyle labelSmall READ labelSmall CONSTANT)

public:
    // These references point at styles shared by every caller and stay valid until the process
    // ends; copy one to alter it, for example through resized. As the properties are CONSTANT, QML
    // bindings do not look for later changes, so a getter must keep returning the same style.
    static const AppTextStyle &displayLarge();
    static const AppTextStyle &displaySmall();
    static const AppTextStyle &headlineLarge();
    static const AppTextStyle &headlineMedium();
    static const AppTextStyle &headlineSmall();
    static const AppTextStyle &titleLarge();
    static const AppTextStyle &titleMedium();
    static const AppTextStyle &titleSmall();
    static const AppTextStyle &bodyMedium();
    static const AppTextStyle &bodySmall();
    static const AppTextStyle &labelLarge();
    static const AppTextStyle &labelMedium();
    static const AppTextStyle &labelSmall();

    // A Poppins style with exactly these properties (0 height: the typeface's own).
    Q_INVOKABLE static AppTextStyle base(int weight, int size, qreal height = 0);
    // The same in Poppins Numeral, whose digits keep one width as a clock runs.
    Q_INVOKABLE static AppTextStyle numeral(int weight, int size);

    // The QML engine obtains the singleton through this factory, so its name and signature must
    // stay as they are.
    static AppTypography *create(QQmlEngine *, QJSEngine *);

private:
    // Private so that the engine has to use create: with a public default constructor it would
    // build an instance of its own instead.
    AppTypography() = default;
};

// The Arabic styles: headings in Reem Kufi, running text in Amiri.
class AppArabicTypography : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(AppTextStyle displayLarge READ displayLarge CONSTANT)
    Q_PROPERTY(AppTextStyle displaySmall READ displaySmall CONSTANT)
    Q_PROPERTY(AppTextStyle headlineLarge READ headlineLarge CONSTANT)
    Q_PROPERTY(AppTextStyle headlineMedium READ headlineMedium CONSTANT)
    Q_PROPERTY(AppTextStyle titleMedium READ titleMedium CONSTANT)
    Q_PROPERTY(AppTextStyle labelMedium READ labelMedium CONSTANT)
    Q_PROPERTY(AppTextStyle body READ body CONSTANT)

public:
    // Each Arabic heading is larger than the Latin style of the same name, such as 56 against 48
    // here and 14 against 12 for labelMedium. Weight 700 goes to the two large styles and 600 to
    // the rest.
    static AppTextStyle displayLarge() { return header(700, 56); }
    static AppTextStyle displaySmall() { return header(600, 32); }
    static AppTextStyle headlineLarge() { return header(700, 28); }
    static AppTextStyle headlineMedium() { return header(600, 24); }
    static AppTextStyle titleMedium() { return header(600, 18); }
    static AppTextStyle labelMedium() { return header(600, 14); }
    // Not a heading: it bypasses header and so has its own line height, 1.7 instead of 1.6.
    static AppTextStyle body();

    // A Reem Kufi heading: Arabic headings keep line height 1.6 at every size.
    Q_INVOKABLE static AppTextStyle header(int weight, int size);

    static AppArabicTypography *create(QQmlEngine *, QJSEngine *);

private:
    AppArabicTypography() = default;
};
