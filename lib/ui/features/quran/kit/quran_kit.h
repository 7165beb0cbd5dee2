#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include "ui/core/app_text_style.h"
#include "ui/core/app_theme_colors.h"
#include "ui/features/quran/kit/quran_palette.h"

class QJSEngine;
class QQmlEngine;
class ThemeProvider;

// What the Quran kit's components compute, for QML: the palette, the text
// styles and their scale, and the few choices the components make.
class QuranKit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The text scale below QuranWidth, in place of the phone kit's.
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)
    // The streak picture beside the daily card's count.
    Q_PROPERTY(QUrl streakImage READ streakImage CONSTANT)

public:
    // What the mini player's transport shows.
    enum Transport { Spinner, Pause, Play };
    Q_ENUM(Transport)

    static QuranKit &instance();
    static QuranKit *create(QQmlEngine *, QJSEngine *);

    // Follows this provider's font scale from now on (null: the default scale).
    void follow(ThemeProvider *provider);
    double textScale() const { return m_textScale; }
    static QUrl streakImage();

    Q_INVOKABLE static QuranPalette palette(const AppThemeColors &colors, bool dark);
    // A height of 0 or less is none.
    Q_INVOKABLE static AppTextStyle style(qreal size, qreal height = 0, int weight = 500);
    Q_INVOKABLE static int juzForPage(int page);
    // A progress bar's fill: the value clamped to 0..1 (0 for no number).
    Q_INVOKABLE static qreal progressFill(qreal value);
    Q_INVOKABLE static QString iconSource(const QString &name, const QColor &color);
    // An icon button without an action is drawn faded.
    Q_INVOKABLE static qreal iconButtonOpacity(bool hasAction) { return hasAction ? 1.0 : 0.4; }
    // Loading wins over playing.
    Q_INVOKABLE static Transport transport(bool loading, bool playing);

signals:
    void changed();

private:
    QuranKit();
    void update();

    QPointer<ThemeProvider> m_provider;
    QMetaObject::Connection m_followed;
    double m_textScale = 1.0;
};
