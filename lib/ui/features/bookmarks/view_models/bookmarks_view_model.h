#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/bookmark.h"

class BookmarkRepository;
class LibraryHomeNavigator;

// The categories as the bookmarks screen lists them.
class BookmarkCategoryListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the bookmarks view model")

public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, GlyphRole, CountTextRole, DeletableRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<BookmarkCategory> categories, QHash<QString, int> counts);
    const QList<BookmarkCategory> &categories() const { return m_categories; }
    QVariant value(int row, Roles role) const { return data(index(row), role); }

private:
    QList<BookmarkCategory> m_categories;
    QHash<QString, int> m_counts;
};

// The bookmarks screen: the categories with their item counts, adding a
// category and deleting one the user made. It reloads after the category
// screen closes and after each dialog action; a failing write reloads
// nothing and leaves its dialog open.
class BookmarksViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BookmarkCategoryListModel *categories READ categoryList CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY changed)

public:
    static constexpr qint64 kNewCategoryIcon = 0xE2A3;

    // Over the locator's repository and navigator, as the screen creates it.
    explicit BookmarksViewModel(QObject *parent = nullptr);
    BookmarksViewModel(std::shared_ptr<BookmarkRepository> repository,
                       std::shared_ptr<LibraryHomeNavigator> navigator, QObject *parent = nullptr);
    ~BookmarksViewModel() override;

    BookmarkCategoryListModel *categoryList() { return &m_list; }
    QList<BookmarkCategory> categories() const { return m_list.categories(); }
    bool empty() const { return m_list.rowCount() == 0; }
    int bookmarkCountFor(const QString &categoryId) const { return m_counts.value(categoryId, 0); }
    // "1 bookmark", "N bookmarks".
    static QString countText(int count);

    Q_INVOKABLE void refresh();
    // Only a category the user made has a long-press action.
    Q_INVOKABLE bool canDelete(int row) const;
    // "Delete "name"?"
    Q_INVOKABLE QString deleteTitle(int row) const;
    Q_INVOKABLE void openCategory(int row);

    // A blank name adds nothing and answers false; else the trimmed name is
    // stored with the new-category icon, and the list reloads.
    QCoro::Task<bool> addCategory(QString name);
    QCoro::Task<> deleteCategory(QString categoryId);
    // The dialogs' buttons: the dialog closes once the write is done.
    Q_INVOKABLE void create(const QString &name, QQuickItem *dialog);
    Q_INVOKABLE void remove(int row, QQuickItem *dialog);

signals:
    void changed();

private:
    QCoro::Task<> openAndReload(QString id, QString name);
    QCoro::Task<> createIn(QString name, QPointer<QQuickItem> dialog);
    QCoro::Task<> removeIn(QString id, QPointer<QQuickItem> dialog);

    std::shared_ptr<BookmarkRepository> m_repository;
    std::shared_ptr<LibraryHomeNavigator> m_navigator;
    QHash<QString, int> m_counts;
    BookmarkCategoryListModel m_list;
};
