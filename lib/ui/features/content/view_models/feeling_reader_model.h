#pragma once

#include <QString>

#include "ui/features/content/view_models/reader_model.h"

class DuaRepository;

// The reader of the du'a kept for one feeling, in the feeling's family
// colour; it counts no reads.
class FeelingReaderModel : public ReaderModel {
    Q_OBJECT
    QML_ELEMENT
    // The feeling's name as the picker lists it ("Urge to Sin").
    Q_PROPERTY(QString feeling READ feeling WRITE setFeeling NOTIFY changed)
    // For a feeling of despair or self-harm, the plea to reach out to
    // someone now, shown above the du'a; empty for every other feeling.
    Q_PROPERTY(QString reachOutText READ reachOutText NOTIFY changed)

public:
    explicit FeelingReaderModel(QObject *parent = nullptr);
    FeelingReaderModel(ReaderServices services, std::shared_ptr<DuaRepository> duas, QObject *parent = nullptr);

    QString feeling() const { return m_feeling; }
    void setFeeling(const QString &feeling)
    {
        m_feeling = feeling;
        emit changed();
    }
    QString reachOutText() const;
    // The pack's category of the feeling.
    QString categoryName() const { return QStringLiteral("Feeling ") + m_feeling; }

    QString headerTitle() const override { return (QStringLiteral("Feeling ") + m_feeling).toUpper(); }
    QString emptyText() const override { return QStringLiteral("No duas found for this feeling yet."); }
    QColor tint() const override;
    QString bookmarkType() const override { return QStringLiteral("feeling_dua"); }
    QString collectionName() const override { return m_feeling; }
    // The title, else the Arabic's first line.
    QString bookmarkTitle(const ReaderEntry &entry) const override;
    QString shareText(const ReaderEntry &entry) const override;

protected:
    QString lastReadKeyName() const override { return QStringLiteral("last_read_feeling_dua_") + m_feeling; }
    QCoro::Task<QList<ReaderEntry>> fetchEntries() override;
    bool alwaysShowsTranslation() const override { return true; }
    // A du'a opened from a bookmark or a search is the one to read, in
    // either mode.
    bool scrollOpensAtInitial() const override { return true; }

private:
    static ReaderServices withoutCounting(ReaderServices services);

    std::shared_ptr<DuaRepository> m_duas;
    QString m_feeling;
};
