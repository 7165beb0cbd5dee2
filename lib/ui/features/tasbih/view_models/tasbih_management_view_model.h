#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

#include "domain/models/tasbih_models.h"
#include "utils/clock.h"

class Haptics;
class TasbihDialogs;
class TasbihForm;
class TasbihRepository;

// A category card: its glyph, its name and "e/t items enabled".
struct TasbihCategoryRow {
    Q_GADGET
    QML_VALUE_TYPE(tasbihCategoryRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString enabledLine MEMBER enabledLine CONSTANT)

public:
    QString id;
    QString name;
    QString glyph;
    QString enabledLine;

    bool operator==(const TasbihCategoryRow &) const = default;
};

// An item card: its category's glyph, its texts, "33 times • After Salah"
// and whether the counter uses it.
struct TasbihItemRow {
    Q_GADGET
    QML_VALUE_TYPE(tasbihItemRow)
    Q_PROPERTY(QString id MEMBER id CONSTANT)
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(QString arabicText MEMBER arabicText CONSTANT)
    Q_PROPERTY(QString glyph MEMBER glyph CONSTANT)
    Q_PROPERTY(QString detailLine MEMBER detailLine CONSTANT)
    Q_PROPERTY(bool enabled MEMBER enabled CONSTANT)

public:
    QString id;
    QString name;
    QString arabicText;
    QString glyph;
    QString detailLine;
    bool enabled = false;

    bool operator==(const TasbihItemRow &) const = default;
};

// The tasbih management screen: the categories and items as last loaded,
// the enabled ids, the two tabs, and the actions behind the switches, menus
// and the add button. Every add, edit and delete reloads the lists behind
// the loading view; a toggle only reads the enabled ids again. A reload that
// fails shows the error state with a retry; nothing stored is touched.
class TasbihManagementViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    // 0 Categories, 1 Tasbih Items.
    Q_PROPERTY(int currentTab READ currentTab WRITE setCurrentTab NOTIFY changed)
    Q_PROPERTY(QList<TasbihCategoryRow> categoryRows READ categoryRows NOTIFY changed)
    Q_PROPERTY(QList<TasbihItemRow> itemRows READ itemRows NOTIFY changed)

public:
    static constexpr int kCategoriesTab = 0;
    static constexpr int kItemsTab = 1;

    // Over the locator's repository and haptics and the phone's dialogs, as
    // the screen creates it; it starts loading at once.
    explicit TasbihManagementViewModel(QObject *parent = nullptr);
    TasbihManagementViewModel(std::shared_ptr<TasbihRepository> repository, std::shared_ptr<Haptics> haptics,
                              std::shared_ptr<TasbihDialogs> dialogs, const Clock &clock,
                              QObject *parent = nullptr);
    ~TasbihManagementViewModel() override;

    bool loading() const { return m_loading; }
    bool failed() const { return m_failed; }
    int currentTab() const { return m_currentTab; }
    void setCurrentTab(int tab);
    QList<TasbihCategoryRow> categoryRows() const;
    QList<TasbihItemRow> itemRows() const;

    const QList<TasbihCategory> &categories() const { return m_categories; }
    const QList<TasbihItem> &items() const { return m_items; }
    const QStringList &enabledItemIds() const { return m_enabledIds; }

    // "Delete " + the name, and the message that names what goes with it.
    static QString deleteItemTitle(const TasbihItem &item);
    static QString deleteItemMessage();
    static QString deleteCategoryTitle(const TasbihCategory &category);
    static QString deleteCategoryMessage(qsizetype itemCount);

    // Each action from QML; an unknown id does nothing.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void toggleItem(const QString &id);
    Q_INVOKABLE void deleteItem(const QString &id);
    Q_INVOKABLE void deleteCategory(const QString &id);
    Q_INVOKABLE void editItem(const QString &id);
    Q_INVOKABLE void editCategory(const QString &id);
    // The add dialog of the selected tab.
    Q_INVOKABLE void add();

    // The same actions, awaitable.
    QCoro::Task<> loadData();
    QCoro::Task<> toggleItemEnabled(QString id);
    QCoro::Task<> confirmDeleteItem(QString id);
    QCoro::Task<> confirmDeleteCategory(QString id);
    // Shows the form's dialog; reloads once it closed saved.
    QCoro::Task<> openForm(TasbihForm *form);

    // The forms the dialogs show, over the current lists.
    TasbihForm *newItemForm(std::optional<TasbihItem> editing = std::nullopt);
    TasbihForm *newCategoryForm(std::optional<TasbihCategory> editing = std::nullopt);

signals:
    void changed();

private:
    void setLoading(bool loading);
    const TasbihItem *findItem(const QString &id) const;
    const TasbihCategory *findCategory(const QString &id) const;

    std::shared_ptr<TasbihRepository> m_repository;
    std::shared_ptr<Haptics> m_haptics;
    std::shared_ptr<TasbihDialogs> m_dialogs;
    const Clock &m_clock;
    QList<TasbihCategory> m_categories;
    QList<TasbihItem> m_items;
    QStringList m_enabledIds;
    bool m_loading = true;
    bool m_failed = false;
    int m_currentTab = kCategoriesTab;
};
