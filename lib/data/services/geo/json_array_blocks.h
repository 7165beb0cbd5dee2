#pragma once

#include <QIODevice>

#include <simdjson.h>

#include <memory>
#include <string_view>

// Reads a file holding one JSON array of objects written without spaces
// between its elements (as JSON.stringify writes it) as a series of small
// arrays of whole elements. Parsing those needs buffers the size of a block
// rather than of the file, and memory that the first parse of a large list
// would otherwise have to take fresh from the system.
//
// Elements are told apart at "},{", which a string may also hold: a block cut
// there is not valid JSON, and the caller then reads the file whole. So does
// a file laid out otherwise (NotPlain).
class JsonArrayBlocks {
public:
    enum class Step { Block, End, NotPlain, ReadError };

    // readBytes: how much is read at a time; a block holds at most twice that.
    JsonArrayBlocks(QIODevice &file, size_t readBytes);

    Step next();
    // The block found by the last next(), "[" elements "]", followed by
    // enough readable bytes for the parser.
    simdjson::padded_string_view block() const;
    // The largest block there can be, to size the parser once.
    size_t capacity() const { return m_capacity; }

private:
    QIODevice &m_file;
    size_t m_capacity;
    std::unique_ptr<char[]> m_buffer; // one byte for "[", the text, then the padding
    size_t m_used = 0;                // text bytes held
    size_t m_rest = 0;                // where the text not yet handed out starts
    bool m_started = false;           // the opening "[" has been read
    bool m_atEnd = false;             // the whole file has been read
    bool m_finished = false;          // the last block has been handed out
    std::string_view m_block;
};
