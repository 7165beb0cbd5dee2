#pragma once

#include <QFuture>
#include <QImage>
#include <QtConcurrent>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QThreadPool;

namespace PictureAheadPool {
// The threads pictures are drawn on ahead of their frames: one beside the
// UI thread where a second core is all there is, two at most elsewhere.
QThreadPool *pool();
} // namespace PictureAheadPool

// One picture, kept for the inputs it was drawn from, that can be drawn
// ahead on a worker thread as soon as those inputs are known (while the UI
// thread still builds and syncs the frame), so that the paint that shows it
// only takes it. The paint always asks with the inputs it has: a picture
// started for other inputs (sizes that had not settled yet) is never shown;
// the paint draws its own then, as it would without a worker.
//
// `draw` runs on a worker: it may paint only on QImages of its own, must not
// touch fonts (their engines belong to one thread) and must read nothing but
// its inputs.
template <typename Inputs>
class PictureAhead {
public:
    using Draw = std::function<QImage(const Inputs &)>;

    explicit PictureAhead(Draw draw) : m_draw(std::move(draw)) {}

    // Starts drawing the picture for these inputs on a worker, unless it is
    // kept or under way already. A picture under way for other inputs is
    // dropped (one not begun yet is skipped).
    void prepare(const Inputs &inputs) { (void)future(inputs); }

    // The picture for these inputs as it will be, started when it is neither
    // kept nor under way: a picture drawn from this one waits on it (a
    // worker that waits for one no worker has begun draws it itself).
    QFuture<QImage> future(const Inputs &inputs)
    {
        if (m_kept && *m_kept == inputs)
            return QtFuture::makeReadyFuture(m_picture);
        if (!(m_pending && *m_pending == inputs)) {
            const quint64 serial = ++*m_wanted;
            m_pending = inputs;
            auto job = [draw = m_draw, inputs, serial, wanted = m_wanted]() -> QImage {
                // Skipped when other inputs were asked for since; a paint
                // that needs it takes it over before it begins.
                if (wanted->load() != serial)
                    return {};
                return draw(inputs);
            };
            m_future = QtConcurrent::run(PictureAheadPool::pool(), std::move(job));
        }
        return m_future;
    }

    // The picture for these inputs: the one kept, else the one started for
    // them (waited for while it is drawn; drawn here when no worker has
    // begun it), else drawn here and now. Kept until other inputs are asked for.
    const QImage &picture(const Inputs &inputs)
    {
        if (m_kept && *m_kept == inputs)
            return m_picture;
        if (m_pending && *m_pending == inputs) {
            m_picture = m_future.result();
        } else {
            // What is under way for other inputs need not begin.
            ++*m_wanted;
            m_picture = m_draw(inputs);
        }
        m_pending.reset();
        m_future = {};
        m_kept = inputs;
        return m_picture;
    }

    // The future for these inputs, with a key that changes whenever the
    // inputs asked for here do: whoever keeps what it made from the picture
    // (a glass that crops it) knows by the key when to make it again.
    std::pair<quint64, QFuture<QImage>> keyed(const Inputs &inputs)
    {
        if (!(m_keyed && *m_keyed == inputs)) {
            m_keyed = inputs;
            ++m_key;
        }
        return {m_key, future(inputs)};
    }

    // Whether the picture for these inputs is kept or under way.
    bool has(const Inputs &inputs) const
    {
        return (m_kept && *m_kept == inputs) || (m_pending && *m_pending == inputs);
    }

private:
    Draw m_draw;
    std::optional<Inputs> m_kept;
    QImage m_picture;
    std::optional<Inputs> m_pending;
    QFuture<QImage> m_future;
    std::optional<Inputs> m_keyed;
    quint64 m_key = 0;
    // The serial of the picture last asked for, shared with the workers.
    std::shared_ptr<std::atomic<quint64>> m_wanted = std::make_shared<std::atomic<quint64>>(0);
};
