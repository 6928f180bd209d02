#pragma once

#include "platform/files/IniStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The text of an INI file held in memory, line by line, so that a write changes only
// the line of its key and keeps every other line (comments, unknown keys, blank lines,
// line endings) byte for byte.
//
// Parsing, as the Windows profile functions do it:
// - "[name]" starts a section; spaces around the name are ignored, text after "]" too.
// - "key=value": spaces and tabs around key and value are ignored; a value enclosed in
//   one pair of matching quotes ("..." or '...') loses them; nothing else is special,
//   so ";" inside a value is part of it.
// - Lines starting with ";" are comments; lines without "=" are kept but hold no key.
// - Where a section or a key appears twice, the first one counts.
// - A UTF-8 byte order mark at the start is ignored; lines end in LF or CR LF.
// Writing replaces a key's line in place; a new key goes behind the last non-blank line
// of its section, a new section at the end; new lines end as the file's first line does.
class IniDocument : public IniStore {
public:
    IniDocument() = default;
    explicit IniDocument(std::string_view text);

    std::string text() const;

    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const override;
    void setRawValue(std::string_view section, std::string_view key, std::string_view value) override;

private:
    struct Line {
        std::string content;    // without the line ending
        std::string ending;     // "\n", "\r\n" or empty for a last line without one
    };

    // The lines [begin, end) of the first section named `section`: from the line after
    // its header up to the next section's header.
    struct SectionSpan {
        std::size_t begin;
        std::size_t end;
    };
    std::optional<SectionSpan> findSection(std::string_view section) const;
    std::optional<std::size_t> findKey(const SectionSpan& span, std::string_view key) const;
    std::string newLineEnding() const;

    std::string bom_;
    std::vector<Line> lines_;
};

} // namespace vistrel
