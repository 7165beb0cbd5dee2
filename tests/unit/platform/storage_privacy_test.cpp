/*
 * Opens stores in temporary folders, writes through them and reads the permission bits back with
 * stat. One test lets the stores create their folders under a permissive umask, the other starts
 * from a folder that is already open to others.
 */
#include "box_store/box_store.h"
#include "preferences/preferences.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString &path)
{
    // The mask drops the file type bits. A failed stat gives 07777, which fails every check below,
    // so a missing path cannot pass.
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 07777;
}

// A desktop session's usual umask, which lets everyone read what is made.
class UmaskScope {
public:
    // umask sets the new mask and returns the old one, which the destructor puts back because the
    // mask belongs to the whole process.
    explicit UmaskScope(mode_t mask) : m_previous(::umask(mask)) {}
    ~UmaskScope() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

} // namespace

TEST(StoragePrivacy, TheStoresAndTheFolderTheyMakeAreThisUsersOnly)
{
    // With 022 a plain mkdir gives 0755, so a mode of 0700 must come from the stores.
    const UmaskScope umask(022);
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("share/miqvera"));
    BoxStore boxes(data);
    boxes.openBox(QStringLiteral("prayer_data")).put(1, QStringLiteral("kept"));
    Preferences preferences(data + QStringLiteral("/preferences.sqlite"));
    ASSERT_TRUE(preferences.setString(QStringLiteral("user_city"), QStringLiteral("Colombo")));
    // No BoxStore touches this folder, so Preferences alone must close it.
    Preferences alone(dir.filePath(QStringLiteral("settings/preferences.sqlite")));

    EXPECT_EQ(modeOf(data), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("settings"))), 0700u);
    EXPECT_EQ(modeOf(dir.filePath(QStringLiteral("share"))), 0755u) << "a parent keeps the usual mode";

    // The databases and the journals SQLite makes beside them.
    const QStringList files = QDir(data).entryList(QDir::Files);
    // Also keeps the loop below from passing on an empty list.
    EXPECT_TRUE(files.contains(QStringLiteral("boxes.sqlite-wal"))) << files.join(' ').toStdString();
    for (const QString &file : files)
        EXPECT_EQ(modeOf(QDir(data).filePath(file)) & 077u, 0u) << file.toStdString();
}

TEST(StoragePrivacy, AnExistingDataFolderOpenToOthersIsClosed)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("miqvera"));
    ASSERT_EQ(::mkdir(QFile::encodeName(data).constData(), 0755), 0);
    // mkdir's mode is cut by the umask; chmod makes it exactly 0755.
    ASSERT_EQ(::chmod(QFile::encodeName(data).constData(), 0755), 0);
    BoxStore boxes(data);
    boxes.openBox(QStringLiteral("prayer_data")).put(1, QStringLiteral("kept"));
    EXPECT_EQ(modeOf(data), 0700u);
}
