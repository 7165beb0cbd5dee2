#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

#include "ui/features/quran_reader/view_models/translation_reader_services.h"
#include "ui/features/quran_reader/view_models/translation_reader_state.h"

// What the reader's pieces share: its state, its services, the object whose
// life is the screen's, the call that redraws the screen, and the call made
// right after every move of the focus to another ayah.
struct TranslationReaderContext {
    TranslationReaderState &state;
    TranslationReaderServices &services;
    QObject &owner;
    std::function<void()> rebuild;
    std::function<void()> focusMoved;
};

// Taken before a wait, in the coroutine's own frame: whether the reader is
// still on screen afterwards. The state is read only while its owner lives.
class ReaderMount {
public:
    explicit ReaderMount(const TranslationReaderContext &context) : m_owner(&context.owner), m_state(&context.state) {}
    explicit operator bool() const { return m_owner && !m_state->disposed; }

private:
    QPointer<QObject> m_owner;
    const TranslationReaderState *m_state;
};
