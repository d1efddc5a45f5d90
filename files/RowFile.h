// The row file: text items separated by commas or line ends, each item one
// row of the list. Read in one pass over the bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace RowFile {

// Valid UTF-8 holding non-ASCII text is read as UTF-8, anything else as
// Windows-1251. Replaces rows; a file without items gives one empty row.
//
// Where the basic rule (items end at a comma or a line end; spaces before an
// item are skipped; a quoted item runs to the next quote) leaves room:
// - CR LF, a lone LF and a lone CR each end one line.
// - Only spaces are skipped before an item. Tabs, and spaces after an item,
//   are part of the item: row texts may start or end with them on purpose.
// - After the closing quote of a quoted item, everything up to the next
//   comma or line end is skipped.
// - A quote inside an unquoted item is an ordinary character.
// - A quoted item may run across line ends; each line end inside it becomes
//   one space, since rows hold no line ends but the words must stay apart.
//   An unclosed quote runs to the end of the file.
// - A UTF-8 byte order mark at the start is not part of the first item.
// - Reading stops at the end of the file: a comma or line end just before
//   it opens no further item, so "a,b\r\n" gives two rows.
//
// Large files are read in pieces on several threads; the rows are the same
// as a reading from start to end would give.
void Parse(std::string_view bytes, std::vector<std::string>& rows);

// The same, cut into pieces of about chunkBytes (at least one item each) and
// read on up to threads threads, whatever the size. Parse chooses both
// itself; this lets tests put the piece boundaries where they like.
void Parse(std::string_view bytes, std::vector<std::string>& rows, size_t chunkBytes, unsigned threads);

} // namespace RowFile
