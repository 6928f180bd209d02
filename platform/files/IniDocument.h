#pragma once

#include "platform/files/IniStore.h"

#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// The text of an INI file held in memory as it is, so that a write changes only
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

    const std::string& text() const { return text_; }

    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const override;
    void setRawValue(std::string_view section, std::string_view key, std::string_view value) override;

private:
    // A line of text_: [begin, contentEnd) without its line ending, which runs to end.
    struct LineSpan {
        std::size_t begin;
        std::size_t contentEnd;
        std::size_t end;
    };
    // The lines from `begin` up to `end` (offsets of line starts) of the first section
    // named `section`: from the line after its header up to the next section's header.
    struct SectionSpan {
        std::size_t begin;
        std::size_t end;
    };
    std::size_t firstLine() const;
    LineSpan lineAt(std::size_t begin) const;
    std::string_view content(const LineSpan& line) const;
    std::optional<SectionSpan> findSection(std::string_view section) const;
    std::optional<LineSpan> findKey(const SectionSpan& span, std::string_view key) const;
    std::string newLineEnding() const;

    // The file as it is, byte order mark and all: lookups scan it, so the memory held is
    // the file's size.
    std::string text_;
};

} // namespace vistrel
