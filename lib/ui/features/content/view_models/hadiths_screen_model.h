#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include <QCoroTask>

#include "domain/models/hadith_models.h"
#include "ui/features/content/services/hadith_reads.h"

class LibraryHomeNavigator;

// The hadith collections: the two fixed ones in a section of their own, the
// others after them, each with its known size. Reloads whenever the hadith
// data is said to have changed.
class HadithsScreenModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    // Each tile as {collection, name, countText}; countText is empty when the
    // size is not known.
    Q_PROPERTY(QVariantList fixedTiles READ fixedTiles NOTIFY changed)
    Q_PROPERTY(QVariantList otherTiles READ otherTiles NOTIFY changed)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    enum State { Loading, Failed, Empty, Loaded };
    Q_ENUM(State)

    // The known sizes, in the order of the configured count keys.
    static constexpr int kCounts[] = {7563, 7190, 5274, 3956, 5758, 4341, 1832};

    // Over the process's backend and the locator's navigator; loads at once.
    explicit HadithsScreenModel(QObject *parent = nullptr);
    HadithsScreenModel(HadithReads reads, std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~HadithsScreenModel() override;

    // Lower case, letters a to z only.
    static QString normalizeKey(const QString &key);
    static std::optional<int> countOf(const QString &key);
    // Digits in threes from the right with ",": 7563 is "7,563".
    static QString formatCount(qint64 count);
    // "7,563 hadith", or empty when the size is not known.
    static QString countLine(const QString &key);

    State state() const { return m_state; }
    QVariantList fixedTiles() const;
    QVariantList otherTiles() const;
    bool canGoBack() const;
    const QList<HadithCollection> &collections() const { return m_collections; }

    // A fresh read through the loading state; an older one still under way
    // is no longer shown.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void openCollection(const QString &collection);
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void back();

    QCoro::Task<> load();

signals:
    void changed();

private:
    QVariantList tiles(bool fixed) const;

    HadithReads m_reads;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QList<HadithCollection> m_collections;
    State m_state = Loading;
    quint64 m_generation = 0;
};
