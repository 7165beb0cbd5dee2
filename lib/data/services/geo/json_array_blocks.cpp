#include "data/services/geo/json_array_blocks.h"

#include <cstring>

namespace {

bool isJsonSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

} // namespace

JsonArrayBlocks::JsonArrayBlocks(QIODevice &file, size_t readBytes)
    : m_file(file), m_capacity(2 * readBytes), m_buffer(new char[1 + m_capacity + simdjson::SIMDJSON_PADDING])
{
}

simdjson::padded_string_view JsonArrayBlocks::block() const
{
    // The buffer's padding lies past the end of the text, so past any block.
    const char *bufferEnd = m_buffer.get() + 1 + m_capacity + simdjson::SIMDJSON_PADDING;
    return simdjson::padded_string_view(m_block.data(), m_block.size(), size_t(bufferEnd - m_block.data()));
}

JsonArrayBlocks::Step JsonArrayBlocks::next()
{
    if (m_finished)
        return Step::End;
    char *text = m_buffer.get() + 1; // text[-1] takes the "[" of a later block
    if (m_rest > 0) {
        std::memmove(text, text + m_rest, m_used - m_rest);
        m_used -= m_rest;
        m_rest = 0;
    }
    while (m_used < m_capacity && !m_atEnd) {
        const qint64 read = m_file.read(text + m_used, qint64(m_capacity - m_used));
        if (read < 0)
            return Step::ReadError;
        m_atEnd = read == 0;
        m_used += size_t(read);
    }

    size_t begin = 0;
    if (!m_started) {
        while (begin < m_used && isJsonSpace(text[begin]))
            ++begin;
        if (begin == m_used || text[begin] != '[')
            return Step::NotPlain;
        ++begin;
        m_started = true;
    }
    size_t end = 0; // where the block's "]" goes
    if (m_atEnd) {
        end = m_used;
        while (end > begin && isJsonSpace(text[end - 1]))
            --end;
        if (end == begin || text[end - 1] != ']')
            return Step::NotPlain;
        --end;
        m_rest = m_used;
        m_finished = true;
    } else {
        // The last boundary in the buffer; none means one element fills it,
        // or the elements are spaced.
        const size_t split = std::string_view(text + begin, m_used - begin).rfind("},{");
        if (split == std::string_view::npos)
            return Step::NotPlain;
        end = begin + split + 1;
        m_rest = end + 1; // the next block starts at the "{"
    }
    char *open = text + begin;
    --open; // the buffer's first byte when the block starts at the front
    *open = '[';
    text[end] = ']'; // over the "," between this block and the next
    m_block = std::string_view(open, end - begin + 2);
    return Step::Block;
}
