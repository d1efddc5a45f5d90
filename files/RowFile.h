/// \file
/// The row file: text items separated by commas or line ends, each item one
/// row of the list. Read in pieces, so that a large file is never held whole
/// beside its rows.
#pragma once

#include "colorlist/files/Encoding.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/// @brief Reading row files: one row of the list per item.
namespace colorlist::RowFile {

/// @brief Where the bytes are read from: up to room bytes from offset into into;
/// returns how many were read, 0 at the end. Throws when it cannot read.
using ReadAt = std::function<size_t(uint64_t offset, char* into, size_t room)>;

/// @brief What Read and Parse found out about the file.
/// @code
/// std::vector<std::string> rows;
/// const colorlist::RowFile::Result read = colorlist::RowFile::Parse(bytes, rows);
/// if (read.encoding == colorlist::Encoding::Kind::Utf8 && read.replacedBytes > 0) {
///     // some bytes were no UTF-8 and now read as U+FFFD
/// }
/// @endcode
struct Result {
    /// @brief The encoding the file was read in.
    Encoding::Kind encoding = Encoding::Kind::Windows1251;
    /// @brief Bytes of a UTF-8 file that start no valid sequence, each now U+FFFD.
    uint64_t replacedBytes = 0;
};

/// @brief How the reading is cut up; 0 lets the reader choose. Tests set them to
/// put piece boundaries where they like: every choice gives the same rows.
/// @code
/// colorlist::RowFile::Pieces pieces;
/// pieces.bufferBytes = 1 << 20;              // read a MiB at a time
/// pieces.threads = 2;                        // cut among two threads
/// colorlist::RowFile::Read(readAt, fileSize, rows, pieces);
/// @endcode
struct Pieces {
    size_t bufferBytes = 0; ///< read at a time (grown when one item is larger)
    size_t chunkBytes = 0;  ///< a buffer is cut into chunks of about this size...
    unsigned threads = 0;   ///< ...shared among this many threads
    /// @brief The cores this process may run on, when the caller knows (else all
    /// the machine has): the threads are no more than these.
    unsigned cores = 0;
    /// @brief Run first on each helper thread, when given (see RowFile::Workers).
    std::function<void()> prepareThread;
};

/// @brief Reads the whole source and replaces rows with its items; a file without
/// items gives one empty row. sizeHint (the file's size, or 0) only sizes
/// the list ahead. On an exception (the source's, or no memory) rows stay as
/// they were. The encoding is decided on the whole file (files/Encoding.h);
/// should the pieces read first have pointed the other way, the file is read
/// a second time.
///
/// Where the basic rule (items end at a comma or a line end; spaces before an
/// item are skipped; a quoted item runs to the next quote) leaves room:
/// - CR LF, a lone LF and a lone CR each end one line.
/// - Only spaces are skipped before an item. Tabs, and spaces after an item,
///   are part of the item: row texts may start or end with them on purpose.
/// - After the closing quote of a quoted item, everything up to the next
///   comma or line end is skipped.
/// - A quote inside an unquoted item is an ordinary character.
/// - A quoted item may run across line ends; each line end inside it becomes
///   one space, since rows hold no line ends but the words must stay apart.
///   An unclosed quote runs to the end of the file.
/// - A UTF-8 byte order mark at the start is not part of the first item.
/// - Reading stops at the end of the file: a comma or line end just before
///   it opens no further item, so "a,b\r\n" gives two rows.
Result Read(const ReadAt& source, uint64_t sizeHint, std::vector<std::string>& rows, const Pieces& pieces = {});

/// @brief The same for bytes already in memory.
Result Parse(std::string_view bytes, std::vector<std::string>& rows, const Pieces& pieces = {});

} // namespace colorlist::RowFile
