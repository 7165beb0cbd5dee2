#include <QAtomicInt>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <thread>

#include "ui/features/desktop/views/sky/sky_picture_cache.h"
#include "ui/features/desktop/views/today/blurred_shadow.h"
#include "utils/picture_ahead.h"

namespace {

// A picture whose pixels say which input it was drawn for, recording where
// and how often each input was drawn.
struct Drawn {
    QAtomicInt count[4];
    QThread *thread[4] = {};
};

PictureAhead<int> recordingPicture(Drawn &drawn)
{
    return PictureAhead<int>([&drawn](const int &n) {
        drawn.count[n].ref();
        drawn.thread[n] = QThread::currentThread();
        QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(n * 60, 0, 0));
        return image;
    });
}

int drawnFor(const QImage &image) { return qRed(image.pixel(0, 0)) / 60; }

// Waits for a worker to draw it (waiting on the future itself would draw it
// here when no worker has begun it).
void waitForWorker(const QFuture<QImage> &future)
{
    while (!future.isFinished())
        QThread::msleep(1);
}

// Holds every worker of the pool until released (or, should a test wait on
// them, for a minute), so what is started after it waits in the queue.
class BusyPool {
public:
    BusyPool()
    {
        m_timeout = std::thread([this]() {
            // Only a paint that wrongly waits for the workers is still here
            // after a minute: it is let go, to fail rather than hang.
            if (!m_done.tryAcquire(1, 60000))
                m_gate.release(PictureAheadPool::pool()->maxThreadCount());
        });
        const int threads = PictureAheadPool::pool()->maxThreadCount();
        for (int i = 0; i < threads; ++i)
            PictureAheadPool::pool()->start([this]() {
                m_started.release();
                m_gate.acquire();
            });
        m_started.acquire(threads);
        m_threads = threads;
    }
    ~BusyPool()
    {
        m_done.release();
        m_timeout.join();
        m_gate.release(m_threads);
        PictureAheadPool::pool()->waitForDone();
    }

private:
    QSemaphore m_started;
    QSemaphore m_gate;
    QSemaphore m_done;
    int m_threads = 0;
    std::thread m_timeout;
};

} // namespace

TEST(PictureAhead, APicturePreparedAheadIsDrawnOnAWorkerAndTakenAsItIs)
{
    Drawn drawn;
    PictureAhead<int> picture = recordingPicture(drawn);
    picture.prepare(1);
    EXPECT_TRUE(picture.has(1));
    waitForWorker(picture.future(1));
    EXPECT_EQ(drawnFor(picture.picture(1)), 1);
    EXPECT_NE(drawn.thread[1], QThread::currentThread());
    // Kept: neither asked for again nor drawn again.
    picture.prepare(1);
    EXPECT_EQ(drawnFor(picture.picture(1)), 1);
    EXPECT_EQ(drawn.count[1].loadRelaxed(), 1);
}

TEST(PictureAhead, APictureStartedForOtherInputsIsNeverShown)
{
    Drawn drawn;
    PictureAhead<int> picture = recordingPicture(drawn);
    picture.prepare(1);
    waitForWorker(picture.future(1));
    // The sizes settled otherwise: the paint draws its own.
    EXPECT_EQ(drawnFor(picture.picture(2)), 2);
    EXPECT_EQ(drawn.thread[2], QThread::currentThread());
    EXPECT_FALSE(picture.has(1));
    // A picture that had been kept is not shown for new inputs either.
    picture.prepare(3);
    picture.future(3).waitForFinished();
    EXPECT_EQ(drawnFor(picture.picture(3)), 3);
    EXPECT_EQ(drawnFor(picture.picture(1)), 1);
    EXPECT_EQ(drawn.count[1].loadRelaxed(), 2);
}

TEST(PictureAhead, APictureNoWorkerHasBegunIsSkippedWhenStaleAndDrawnByThePaintThatNeedsIt)
{
    Drawn drawn;
    PictureAhead<int> picture = recordingPicture(drawn);
    {
        BusyPool busy;
        picture.prepare(1);
        picture.prepare(2);
        // The paint does not wait for the busy workers: it draws the
        // picture itself, on its own thread.
        EXPECT_EQ(drawnFor(picture.picture(2)), 2);
        EXPECT_EQ(drawn.thread[2], QThread::currentThread());
    }
    // The workers free again, the picture no longer wanted is never drawn.
    EXPECT_EQ(drawn.count[1].loadRelaxed(), 0);
    EXPECT_EQ(drawn.count[2].loadRelaxed(), 1);
}

// Two glasses over one sky, started while the sky is still queued.
TEST(PictureAhead, PicturesMadeFromAnotherWaitForIt)
{
    Drawn drawn;
    PictureAhead<int> sky = recordingPicture(drawn);
    QFuture<QImage> under;
    const auto glass = [&under](const int &n) {
        QImage image = under.result().copy();
        image.fill(QColor(qRed(image.pixel(0, 0)) + n, 0, 0));
        return image;
    };
    PictureAhead<int> pill(glass);
    PictureAhead<int> panel(glass);
    {
        BusyPool busy;
        under = sky.future(2);
        pill.prepare(1);
        panel.prepare(3);
    }
    EXPECT_EQ(qRed(pill.picture(1).pixel(0, 0)), 121);
    EXPECT_EQ(qRed(panel.picture(3).pixel(0, 0)), 123);
    EXPECT_EQ(drawnFor(sky.picture(2)), 2);
    EXPECT_EQ(drawn.count[2].loadRelaxed(), 1);
}

// A glass that crops a picture keeps its crop while the key stays: the key
// must move with the inputs asked for, and only with them.
TEST(PictureAhead, TheKeyMovesWhenTheInputsAskedForDo)
{
    Drawn drawn;
    PictureAhead<int> picture = recordingPicture(drawn);
    const auto [first, firstPicture] = picture.keyed(1);
    EXPECT_EQ(picture.keyed(1).first, first);
    EXPECT_EQ(drawnFor(picture.picture(1)), 1);
    EXPECT_EQ(picture.keyed(1).first, first) << "taking the picture is no new input";
    const quint64 second = picture.keyed(2).first;
    EXPECT_NE(second, first);
    EXPECT_EQ(drawnFor(picture.keyed(2).second.result()), 2);
    EXPECT_NE(picture.keyed(1).first, second) << "inputs asked for again are new to the keeper";
}

// What the items take from a worker is what their own paint would draw.
TEST(PictureAhead, TheSkyAndTheShadowDrawnAheadEqualThoseDrawnInPlace)
{
    LivingSkyPainter painter;
    painter.scene = skySceneFor("Maghrib");
    painter.orbReserve = 340;
    painter.keepClear = {QRectF(40, 40, 300, 120)};
    const LivingSkyInputs inputs = LivingSkyPicture::inputs(painter, {812, 308}, 1, 28);
    LivingSkyPicture picture;
    picture.future(inputs).waitForFinished();
    EXPECT_EQ(picture.image(inputs), SkyRenderer::livingSky(painter, {812, 308}, 1, 28));

    const BlurredShadow::Look look{230, 221, 2, quint64(QColor(200, 160, 60, 46).rgba64()), 16, 30, 10, -6, 40};
    PictureAhead<BlurredShadow::Look> shadow(&BlurredShadow::render);
    shadow.future(look).waitForFinished();
    EXPECT_EQ(shadow.picture(look), BlurredShadow::render(look));
    EXPECT_EQ(shadow.picture(look).size(), QSize(460, 442));
}
