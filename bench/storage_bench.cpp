/*
 * Measures the two local stores: one preference read or written among 5000 keys, and one small
 * record put into a box and got back. Each benchmark builds its store in its own temporary
 * directory before the loop, so opening and filling stay out of the timing. The record travels as
 * a QVariant, and its adapter turns it into fields and back.
 */
#include <benchmark/benchmark.h>

#include "box_store/box_store.h"
#include "preferences/preferences.h"

#include <QTemporaryDir>

namespace {

// About the size of the app's cached records: a few texts and numbers.
struct SmallRecord {
    QString id;
    QString title;
    qint64 count = 0;
    double progress = 0;
    bool done = false;
};

} // namespace

// The macro must stand at global scope, so the unnamed namespace is closed before it and reopened
// after.
Q_DECLARE_METATYPE(SmallRecord)

namespace {

class SmallRecordAdapter : public TypedBoxAdapter<SmallRecord> {
public:
    int typeId() const override { return 1; }

protected:
    SmallRecord readRecord(BoxReader &reader) const override
    {
        // Fields are read in exactly the order writeRecord writes them; change both together.
        SmallRecord record;
        record.id = reader.readString();
        record.title = reader.readString();
        record.count = reader.readInt();
        record.progress = reader.readDouble();
        record.done = reader.readBool();
        return record;
    }

    void writeRecord(BoxWriter &writer, const SmallRecord &record) const override
    {
        writer.writeString(record.id);
        writer.writeString(record.title);
        writer.writeInt(record.count);
        writer.writeDouble(record.progress);
        writer.writeBool(record.done);
    }
};

constexpr int kPreferenceKeys = 5000;

// A preferences file holding as many keys as the app's caches leave behind.
std::unique_ptr<Preferences> filledPreferences(const QTemporaryDir &dir)
{
    auto preferences = std::make_unique<Preferences>(dir.filePath(QStringLiteral("preferences.sqlite")));
    for (int i = 0; i < kPreferenceKeys; ++i)
        preferences->setString(QStringLiteral("cache_key_%1").arg(i), QStringLiteral("cached value %1").arg(i));
    return preferences;
}

void BM_PreferenceReadAmong5000Keys(benchmark::State &state)
{
    // Declared first so that it is destroyed last, after the preferences using its file.
    QTemporaryDir dir;
    auto preferences = filledPreferences(dir);
    // The middle key, cache_key_2500, built outside the loop so only the lookup is timed.
    const QString key = QStringLiteral("cache_key_%1").arg(kPreferenceKeys / 2);
    for (auto _ : state)
        benchmark::DoNotOptimize(preferences->getString(key));
}
BENCHMARK(BM_PreferenceReadAmong5000Keys);

void BM_PreferenceWrite(benchmark::State &state)
{
    QTemporaryDir dir;
    auto preferences = filledPreferences(dir);
    qint64 value = 0;
    int key = 0;
    for (auto _ : state) {
        // A new value each time, so every set really reaches the database.
        if (!preferences->setInt(QStringLiteral("cache_key_%1").arg(key), ++value))
            state.SkipWithError("a preference write failed");
        // Wraps from 4999 to 0, so only existing keys are overwritten; key 0 gets 1, then 5001.
        key = (key + 1) % kPreferenceKeys;
    }
}
BENCHMARK(BM_PreferenceWrite);

void BM_BoxPutGetSmallRecord(benchmark::State &state)
{
    QTemporaryDir dir;
    BoxStore store(dir.filePath(QStringLiteral("boxes")));
    store.registerAdapter(std::make_unique<SmallRecordAdapter>());
    Box &box = store.openBox(QStringLiteral("records"));
    SmallRecord record{QStringLiteral("record_1"), QStringLiteral("Morning adhkar"), 0, 0.25, false};
    qint64 key = 0;
    for (auto _ : state) {
        ++record.count;
        box.put(key, QVariant::fromValue(record));
        benchmark::DoNotOptimize(box.get(key));
        // Keys cycle through 0 to 99: the first 100 puts add records, later ones replace them.
        key = (key + 1) % 100;
    }
}
BENCHMARK(BM_BoxPutGetSmallRecord);

} // namespace
