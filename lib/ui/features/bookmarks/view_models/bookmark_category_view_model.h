#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/bookmark.h"

class BookmarkRepository;
class LibraryHomeNavigator;

// A category's items as its screen lists them, newest first.
class BookmarkItemListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the category view model")

public:
    enum Roles { TitleRole = Qt::UserRole + 1, TypeLabelRole, CollectionRole, OpensRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<BookmarkItem> items);
    const QList<BookmarkItem> &items() const { return m_items; }
    QVariant value(int row, Roles role) const { return data(index(row), role); }

private:
    QList<BookmarkItem> m_items;
};

// One bookmark category's screen: its items, removing one, and opening an
// item in its reader (an ayah in the translation reader at that ayah).
class BookmarkCategoryViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString categoryId READ categoryId WRITE setCategoryId NOTIFY changed)
    Q_PROPERTY(BookmarkItemListModel *items READ itemList CONSTANT)
    Q_PROPERTY(QString countText READ countText NOTIFY changed)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    // Over the locator's repository and navigator, as the screen creates it.
    explicit BookmarkCategoryViewModel(QObject *parent = nullptr);
    BookmarkCategoryViewModel(std::shared_ptr<BookmarkRepository> repository,
                              std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~BookmarkCategoryViewModel() override;

    QString categoryId() const { return m_categoryId; }
    void setCategoryId(const QString &id);
    BookmarkItemListModel *itemList() { return &m_list; }
    QList<BookmarkItem> bookmarks() const { return m_list.items(); }
    bool empty() const { return m_list.rowCount() == 0; }
    // "1 saved item", "N saved items".
    QString countText() const;
    static QString typeLabel(const QString &type);

    Q_INVOKABLE void refresh();
    // Opens the item's reader and reads the items again once it has left,
    // so an item removed in the reader is gone from the list.
    Q_INVOKABLE void open(int row);
    Q_INVOKABLE void remove(int row);
    QCoro::Task<> removeBookmark(QString contentId, QString type);
    QCoro::Task<> openReader(QString route, QVariantMap args);

signals:
    void changed();

private:
    std::shared_ptr<BookmarkRepository> m_repository;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QString m_categoryId;
    BookmarkItemListModel m_list;
};
