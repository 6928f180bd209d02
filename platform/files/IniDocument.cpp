/*
 * Answers lookups by scanning the text afresh, with no parsed tree beside it. lineAt cuts out one
 * line, findSection uses it to find a range of lines, and findKey searches that range. Results are
 * offsets or views into the text, so they hold until the text changes. Writing uses the same
 * lookups and then makes a single edit, which leaves the other bytes alone.
 */
#include "platform/files/IniDocument.h"

namespace vistrel {

namespace {

constexpr std::string_view Utf8Bom = "\xEF\xBB\xBF";

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// ASCII letters alone are folded; the bytes of other UTF-8 characters must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The name of a section header line, or nothing when the line is none.
std::optional<std::string_view> SectionName(std::string_view line)
{
    line = Trim(line);
    if (!line.starts_with('['))
        return std::nullopt;
    // Without a "]" the line is no header: "[ a ] x" names the section "a", while "[a" is an
    // ordinary line.
    std::size_t close = line.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

struct KeyLine {
    std::string_view key;
    std::string_view value;
};

std::optional<KeyLine> ParseKeyLine(std::string_view line)
{
    std::string_view trimmed = Trim(line);
    if (trimmed.starts_with(';'))
        return std::nullopt;
    // The first "=" divides the line, so "a=b=c" is the key "a" with the value "b=c".
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value)
{
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniDocument::IniDocument(std::string_view text) : text_(text) {}

std::size_t IniDocument::firstLine() const
{
    return text_.starts_with(Utf8Bom) ? Utf8Bom.size() : 0;
}

// For "a=1\r\n" at offset 0 the content ends at 3 and the line at 5. A last line without a line
// break has both ends at the end of the text, which is how newLineEnding recognises it.
IniDocument::LineSpan IniDocument::lineAt(std::size_t begin) const
{
    const std::size_t newline = text_.find('\n', begin);
    if (newline == std::string::npos)
        return {begin, text_.size(), text_.size()};
    // An empty line has its newline at begin; looking one byte back would leave the line, or the
    // text when begin is 0.
    const bool crlf = newline > begin && text_[newline - 1] == '\r';
    return {begin, crlf ? newline - 1 : newline, newline + 1};
}

std::string_view IniDocument::content(const LineSpan& line) const
{
    return std::string_view(text_).substr(line.begin, line.contentEnd - line.begin);
}

// Lines before the first header belong to no section, so keys there are not found.
std::optional<IniDocument::SectionSpan> IniDocument::findSection(std::string_view section) const
{
    for (std::size_t at = firstLine(); at < text_.size();) {
        const LineSpan header = lineAt(at);
        at = header.end;
        std::optional<std::string_view> name = SectionName(content(header));
        if (!name || !EqualIgnoringCase(*name, section))
            continue;
        std::size_t end = header.end;
        // Any header ends the section, even one that repeats its name, so the keys of a second
        // section of that name stay out of reach.
        while (end < text_.size() && !SectionName(content(lineAt(end))))
            end = lineAt(end).end;
        return SectionSpan{header.end, end};
    }
    return std::nullopt;
}

std::optional<IniDocument::LineSpan> IniDocument::findKey(const SectionSpan& span, std::string_view key) const
{
    for (std::size_t at = span.begin; at < span.end;) {
        const LineSpan line = lineAt(at);
        at = line.end;
        std::optional<KeyLine> keyLine = ParseKeyLine(content(line));
        if (keyLine && EqualIgnoringCase(keyLine->key, key))
            return line;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::rawValue(std::string_view section, std::string_view key) const
{
    std::optional<SectionSpan> span = findSection(section);
    if (!span)
        return std::nullopt;
    std::optional<LineSpan> line = findKey(*span, key);
    if (!line)
        return std::nullopt;
    // The line came from findKey, which returns lines that parse as a key, so the optional holds a
    // value here.
    return std::string(Unquote(ParseKeyLine(content(*line))->value));
}

std::string IniDocument::newLineEnding() const
{
    const LineSpan first = lineAt(firstLine());
    return first.end == first.contentEnd ? "\n" : text_.substr(first.contentEnd, first.end - first.contentEnd);
}

// Three cases: no such section, a key to replace, or a key to add. The line ending is taken before
// any edit, and each case edits the text once, since an edit makes the offsets found earlier
// stale.
void IniDocument::setRawValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string ending = newLineEnding();
    const std::string keyLine = std::string(key) + "=" + std::string(value);
    std::optional<SectionSpan> span = findSection(section);
    if (!span) {
        // A last line without a line break gets one, or the new header would be joined to it. An
        // empty text, or one with just the byte order mark, needs none.
        if (text_.size() > firstLine() && !text_.ends_with('\n'))
            text_ += ending;
        text_ += "[" + std::string(section) + "]" + ending + keyLine + ending;
        return;
    }
    if (std::optional<LineSpan> line = findKey(*span, key)) {
        // Keep the key as it was spelt in the file.
        const std::string spelt(ParseKeyLine(content(*line))->key);
        // The key was copied into a string first, as a view into the text would not survive the
        // replacement. Spaces and quotes go: ' Key = "1"' set to 5 becomes "Key=5", with its line
        // ending kept.
        text_.replace(line->begin, line->contentEnd - line->begin, spelt + "=" + std::string(value));
        return;
    }
    // A new key goes behind the section's last non-blank line.
    std::size_t at = span->begin;
    // In "[a]\nx=1\n\n[b]\n" the section spans 4 to 9. The line "x=1" moves the insertion point to
    // 8 and the blank line does not, so the new key lands above the gap before "[b]".
    for (std::size_t next = span->begin; next < span->end;) {
        const LineSpan line = lineAt(next);
        next = line.end;
        if (!Trim(content(line)).empty())
            at = line.end;
    }
    std::string inserted = keyLine + ending;
    // The section may end the file without a line break: adding y=2 to "[a]\nx=1" inserts
    // "\ny=2\n" at 7, not "y=2" right behind the "1".
    if (at > firstLine() && text_[at - 1] != '\n')
        inserted.insert(0, ending);
    text_.insert(at, inserted);
}

} // namespace vistrel
