#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

#include <QCoroTask>

class BackendClient;
class BookService;

// The books shown in the grid, in read order. Rows that stay shown keep
// their place (and their card) when the selection changes.
class BookRowListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Roles { RowRole = Qt::UserRole + 1, BookKeyRole };
    Q_ENUM(Roles)

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Removes the rows no longer shown and inserts the new ones, leaving the
    // rest in place; indexes are positions in rows, ascending.
    void show(const QList<QVariantMap> &rows, const QList<int> &indexes);
    // Every card ends (a new read, or the grid gives way).
    void clear();

private:
    QList<QVariantMap> m_rows;
    QList<int> m_indexes;
};

// The books shelf: the read of the backend table "books", the category
// chips and the visible books. The cards share the screen's one BookService.
class BooksLibraryModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(State state READ state NOTIFY changed)
    // Each chip as {category, label, selected}.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel *books READ books CONSTANT)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY changed)

public:
    enum State { Loading, Failed, Loaded };
    Q_ENUM(State)

    // Over the process's backend, with the service the locator's options
    // make; reads at once.
    explicit BooksLibraryModel(QObject *parent = nullptr);
    BooksLibraryModel(BackendClient *backend, std::shared_ptr<BookService> service, QObject *parent = nullptr);
    ~BooksLibraryModel() override;

    // The row's category and volume number as texts, "null" for a missing
    // value, joined by "_".
    static QString bookKey(const QVariantMap &row);
    static QString chipLabel(const QString &category);
    // "all" first, then every category in row order once; no empty one.
    static QStringList categories(const QList<QVariantMap> &rows);

    State state() const { return m_state; }
    QVariantList chips() const;
    QAbstractItemModel *books() { return &m_visible; }
    bool canGoBack() const;
    QString selectedCategory() const { return m_selected; }
    const std::shared_ptr<BookService> &service() const { return m_service; }

    Q_INVOKABLE void reload();
    Q_INVOKABLE void selectCategory(const QString &category);
    Q_INVOKABLE void back();

    QCoro::Task<> load();

signals:
    void changed();

private:
    void showVisible();

    BackendClient *m_backend;
    std::shared_ptr<BookService> m_service;
    QList<QVariantMap> m_rows;
    BookRowListModel m_visible;
    State m_state = Loading;
    QString m_selected = QStringLiteral("all");
    quint64 m_generation = 0;
};

// One card of the grid: whether its volume is on the device, its running
// download, and the button that downloads, cancels or opens it.
class BookCardModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(BooksLibraryModel *library READ library WRITE setLibrary NOTIFY changed)
    Q_PROPERTY(QVariantMap row READ row WRITE setRow NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    // The size line; empty when the row has none or the volume is here.
    Q_PROPERTY(QString sizeLabel READ sizeLabel NOTIFY changed)
    Q_PROPERTY(QString coverUrl READ coverUrl NOTIFY changed)
    Q_PROPERTY(bool downloading READ downloading NOTIFY changed)
    Q_PROPERTY(bool downloaded READ downloaded NOTIFY changed)
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(QString progressText READ progressText NOTIFY changed)
    Q_PROPERTY(QString actionLabel READ actionLabel NOTIFY changed)
    Q_PROPERTY(QString actionIcon READ actionIcon NOTIFY changed)

public:
    explicit BookCardModel(QObject *parent = nullptr);
    // A card that goes while its download runs takes the download with it.
    ~BookCardModel() override;

    BooksLibraryModel *library() const { return m_library; }
    void setLibrary(BooksLibraryModel *library);
    QVariantMap row() const { return m_row; }
    void setRow(const QVariantMap &row);
    QString bookKey() const { return m_key; }

    QString title() const;
    // The title the reader shows: the row's, or "Book".
    QString readerTitle() const;
    QString sizeLabel() const;
    QString coverUrl() const;
    bool downloading() const { return m_downloading; }
    bool downloaded() const { return m_downloaded; }
    double progress() const { return m_progress; }
    QString progressText() const;
    QString actionLabel() const;
    QString actionIcon() const;

    // Checks whether the volume is on the device.
    Q_INVOKABLE void start();
    Q_INVOKABLE void handleAction();
    Q_INVOKABLE void requestDelete();

signals:
    void changed();

private:
    QCoro::Task<> checkStatus();
    QCoro::Task<> download();
    QCoro::Task<> openReader();
    QCoro::Task<> deleteAfterConfirmation();

    QPointer<BooksLibraryModel> m_library;
    std::shared_ptr<BookService> m_service;
    QVariantMap m_row;
    QString m_key;
    bool m_downloading = false;
    bool m_downloaded = false;
    double m_progress = 0;
};
