#pragma once

#include <QString>

#include "ui/features/content/view_models/reader_model.h"

class DuaRepository;

// The reader of one du'a category: every page turned to counts as a du'a
// read, and a shared du'a names its category.
class DuaReaderModel : public ReaderModel {
    Q_OBJECT
    QML_ELEMENT
    // The category's name as stored, number prefix included.
    Q_PROPERTY(QString category READ category WRITE setCategory NOTIFY changed)

public:
    // Over the locator's services and the phone's host, as the screen creates it.
    explicit DuaReaderModel(QObject *parent = nullptr);
    DuaReaderModel(ReaderServices services, std::shared_ptr<DuaRepository> duas, QObject *parent = nullptr);

    QString category() const { return m_category; }
    void setCategory(const QString &category)
    {
        m_category = category;
        emit changed();
    }

    QString headerTitle() const override;
    QString emptyText() const override { return QStringLiteral("No duas found"); }
    QString bookmarkType() const override { return QStringLiteral("dua"); }
    QString collectionName() const override { return m_category; }
    // The Arabic's first line, or "Dua" without Arabic; the title is not used.
    QString bookmarkTitle(const ReaderEntry &entry) const override;
    QString shareText(const ReaderEntry &entry) const override;

protected:
    QString lastReadKeyName() const override { return QStringLiteral("last_read_dua_") + m_category; }
    QCoro::Task<QList<ReaderEntry>> fetchEntries() override;
    // A du'a opened from a bookmark or a search is the one to read, in
    // either mode.
    bool scrollOpensAtInitial() const override { return true; }

private:
    std::shared_ptr<DuaRepository> m_duas;
    QString m_category;
};
