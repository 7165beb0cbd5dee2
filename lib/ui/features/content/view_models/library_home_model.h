#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "ui/features/content/view_models/library_home_navigator.h"

// The library hub: the five section cards, the bookmarks and search actions,
// and the card that continues the last-read surah (legacy preferences that
// nothing writes any more, read again whenever a page opened from here
// closes).
class LibraryHomeModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList sections READ sections CONSTANT)
    Q_PROPERTY(bool showContinueCard READ showContinueCard NOTIFY changed)
    Q_PROPERTY(QString continueTitle READ continueTitle NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    // Over the locator's navigator (the phone's), as the screen creates it.
    explicit LibraryHomeModel(QObject *parent = nullptr);
    explicit LibraryHomeModel(std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~LibraryHomeModel() override;

    // Each section as {key, title, subtitle, arabic, colors (two, top left to
    // bottom right; the Quran's come from quranGradient), wide}, in page order.
    static QVariantList sections();
    // The Quran card's gradient: the theme's primary mixed 15 % toward black,
    // then 18 % toward white.
    Q_INVOKABLE static QVariantList quranGradient(const QColor &primary);

    bool showContinueCard() const { return !m_surah.isEmpty(); }
    // The surah, with " · Ayah N" when the stored number is 1 or more.
    QString continueTitle() const;
    bool canGoBack() const;

    // Reads the two last-read preferences again.
    Q_INVOKABLE void loadLastRead();
    // A section by its key ("quran", "hadith", "duas", "seerah", "books").
    Q_INVOKABLE void openSection(const QString &key);
    Q_INVOKABLE void openBookmarks();
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void openContinueReading();

    // Each navigation: the tick, the push, and once the page has left, the
    // last-read values again (while the hub is still there).
    QCoro::Task<> open(QString route, QVariantMap args = {});

signals:
    void changed();

private:
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QString m_surah;
    qint64 m_ayah = 0;
};
