#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace vistrel {

// Prints what the archive of a bundle holds, read through TArchiveReader: title, about
// text, lock flag, record count and a line per record (index, offset, size, width ×
// height). The title and the about text come from the file, so each is printed as one
// line by EscapedLine. The reader's errors are raised to the caller.
void ListBundle(const std::string& path, std::ostream& out);

// `utf8` as one line that a terminal prints as text: a backslash doubled, line breaks and
// tabs as \n, \r and \t, other control characters (C0 and DEL as \xHH, C1 as \uHHHH)
// escaped, so that no line is split and no escape sequence reaches the terminal.
std::string EscapedLine(std::string_view utf8);

} // namespace vistrel
