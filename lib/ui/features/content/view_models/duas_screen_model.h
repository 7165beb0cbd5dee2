#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/dua_models.h"

class DuaRepository;
class LibraryHomeNavigator;

// The du'a categories screen: the pack's categories in the order of the
// number in their names, each with its display name, its faint Arabic word
// and its colours; the first is the featured card.
class DuasScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    // Each card as {name, displayName, watermark, colors (start, end)}.
    Q_PROPERTY(QVariantList cards READ cards NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    enum State { Loading, Failed, Empty, Loaded };
    Q_ENUM(State)

    // Without a digit in its name a category sorts after every number up to
    // this one.
    static constexpr qint64 kUnnumbered = 9999;

    // Over the locator's repository and navigator, as the screen creates it;
    // it starts loading at once.
    explicit DuasScreenModel(QObject *parent = nullptr);
    DuasScreenModel(std::shared_ptr<DuaRepository> repository, std::shared_ptr<LibraryHomeNavigator> navigator,
                    QObject *parent = nullptr);
    ~DuasScreenModel() override;

    // The first run of digits anywhere in the name; kUnnumbered without one,
    // and the largest number when the run is too long to read.
    static qint64 orderNumber(const QString &name);
    // Stably sorted by orderNumber.
    static QList<DuaCategory> sorted(QList<DuaCategory> categories);
    // The name without a leading number and its ".", "-" or ")".
    static QString displayName(const QString &name);
    // The display name in lower case, letters a-z and digits only.
    static QString normalizeKey(const QString &displayName);
    // The Arabic word of the category's theme: by its key, else by a keyword
    // of its whole name, else "دُعَاء".
    static QString watermark(const QString &name);
    // The card's two colours for a palette index (any index; it repeats
    // every eight).
    static QList<QColor> palette(int index);

    State state() const { return m_state; }
    QVariantList cards() const;
    bool canGoBack() const;
    const QList<DuaCategory> &categories() const { return m_categories; }

    // A fresh load, through the loading state.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void openCategory(int index);
    Q_INVOKABLE void openSearch();

    QCoro::Task<> load();

signals:
    void changed();

private:
    std::shared_ptr<DuaRepository> m_repository;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QList<DuaCategory> m_categories;
    State m_state = Loading;
    quint64 m_generation = 0;
};
