#include "box_store/box_store.h"
#include "preferences/preferences.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

// A write must be on disk when the call returns: a process killed right after
// (no destructors, no clean close of the database) loses nothing.
TEST(StorageDurability, WritesSurviveTheProcessBeingKilledRightAfter)
{
    QTemporaryDir dir;
    const QString boxFolder = dir.filePath(QStringLiteral("boxes"));
    const QString preferencesPath = dir.filePath(QStringLiteral("preferences.sqlite"));

    // Nothing is open in this process before the fork, so the child shares no
    // database connection with it.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        try {
            BoxStore store(boxFolder);
            Box &box = store.openBox(QStringLiteral("b"));
            Preferences preferences(preferencesPath);
            for (int i = 0; i < 50; ++i) {
                box.put("counter", i);
                box.put(i, QStringLiteral("entry %1").arg(i));
                if (!preferences.setInt(QStringLiteral("counter"), i))
                    _exit(2);
            }
            box.remove(0);
            if (!preferences.setString(QStringLiteral("last"), QStringLiteral("written")))
                _exit(2);
            raise(SIGKILL);
        } catch (...) {
            _exit(3);
        }
        _exit(4);
    }

    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended with status " << status;

    BoxStore store(boxFolder);
    const Box &box = store.openBox(QStringLiteral("b"));
    EXPECT_EQ(box.get("counter"), qint64(49));
    EXPECT_EQ(box.length(), 50); // "counter" and entries 1..49
    EXPECT_FALSE(box.containsKey(0));
    EXPECT_EQ(box.get(49), QStringLiteral("entry 49"));
    Preferences preferences(preferencesPath);
    EXPECT_EQ(preferences.getInt(QStringLiteral("counter")), 49);
    EXPECT_EQ(preferences.getString(QStringLiteral("last")), QStringLiteral("written"));
}
