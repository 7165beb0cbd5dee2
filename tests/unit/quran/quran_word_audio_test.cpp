/*
 * Checks which verse keys, positions and hosts give a recording address, and which give none.
 */
#include <gtest/gtest.h>

#include "ui/features/quran_reader/view_models/quran_word_audio.h"

namespace {

TEST(QuranWordAudio, TheAddressIsBuiltFromWholeNumbersOnTheHttpsHostOnly)
{
    const QUrl host(QStringLiteral("https://words.test/base/"));
    const struct {
        const char *key;
        int position;
        const char *path; // none: nothing is asked for
    } cases[] = {
        {"2:255", 3, "/base/wbw/002_255_003.mp3"},
        {"114:6", 12, "/base/wbw/114_006_012.mp3"},
        {"2:1234", 1000, "/base/wbw/002_1234_1000.mp3"},
        {"2-255", 3, nullptr},
        {"2:x", 3, nullptr},
        {"2:255:1", 3, nullptr},
        {"../2:255", 3, nullptr},
    };
    for (const auto &row : cases) {
        const std::optional<QUrl> url = wordAudioUrl(host, QString::fromLatin1(row.key), row.position);
        // A row without a path must give no address, and the loop moves on because the checks
        // below dereference url.
        if (!row.path) {
            EXPECT_FALSE(url) << row.key;
            continue;
        }
        // Stops the test here, since reading an empty optional would be undefined.
        ASSERT_TRUE(url) << row.key;
        EXPECT_EQ(url->host(), QStringLiteral("words.test"));
        EXPECT_EQ(url->path(), QString::fromLatin1(row.path)) << row.key;
    }
    // The first row accepts this key and position, so only the host can cause the refusal.
    EXPECT_FALSE(wordAudioUrl(QUrl(QStringLiteral("http://words.test/")), QStringLiteral("2:255"), 3));
    EXPECT_FALSE(wordAudioUrl(QUrl(), QStringLiteral("2:255"), 3));
}

} // namespace
