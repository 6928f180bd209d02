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
    std::size_t equals = trimmed.find('=');
    if (equals == std::string_view::npos)
        return std::nullopt;
    return KeyLine{Trim(trimmed.substr(0, equals)), Trim(trimmed.substr(equals + 1))};
}

std::string_view Unquote(std::string_view value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniDocument::IniDocument(std::string_view text)
{
    if (text.starts_with(Utf8Bom)) {
        bom_ = Utf8Bom;
        text.remove_prefix(Utf8Bom.size());
    }
    while (!text.empty()) {
        std::size_t newline = text.find('\n');
        Line line;
        if (newline == std::string_view::npos) {
            line.content = text;
            text = {};
        } else {
            std::string_view content = text.substr(0, newline);
            bool crlf = content.ends_with('\r');
            if (crlf)
                content.remove_suffix(1);
            line.content = content;
            line.ending = crlf ? "\r\n" : "\n";
            text.remove_prefix(newline + 1);
        }
        lines_.push_back(std::move(line));
    }
}

std::string IniDocument::text() const
{
    std::string out = bom_;
    for (const Line& line : lines_)
        out += line.content + line.ending;
    return out;
}

std::optional<IniDocument::SectionSpan> IniDocument::findSection(std::string_view section) const
{
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::optional<std::string_view> name = SectionName(lines_[i].content);
        if (!name || !EqualIgnoringCase(*name, section))
            continue;
        std::size_t end = i + 1;
        while (end < lines_.size() && !SectionName(lines_[end].content))
            ++end;
        return SectionSpan{i + 1, end};
    }
    return std::nullopt;
}

std::optional<std::size_t> IniDocument::findKey(const SectionSpan& span, std::string_view key) const
{
    for (std::size_t i = span.begin; i < span.end; ++i) {
        std::optional<KeyLine> line = ParseKeyLine(lines_[i].content);
        if (line && EqualIgnoringCase(line->key, key))
            return i;
    }
    return std::nullopt;
}

std::optional<std::string> IniDocument::rawValue(std::string_view section, std::string_view key) const
{
    std::optional<SectionSpan> span = findSection(section);
    if (!span)
        return std::nullopt;
    std::optional<std::size_t> index = findKey(*span, key);
    if (!index)
        return std::nullopt;
    return std::string(Unquote(ParseKeyLine(lines_[*index].content)->value));
}

std::string IniDocument::newLineEnding() const
{
    for (const Line& line : lines_)
        if (!line.ending.empty())
            return line.ending;
    return "\n";
}

void IniDocument::setRawValue(std::string_view section, std::string_view key, std::string_view value)
{
    const std::string ending = newLineEnding();
    std::optional<SectionSpan> span = findSection(section);
    if (!span) {
        if (!lines_.empty() && lines_.back().ending.empty())
            lines_.back().ending = ending;
        lines_.push_back({"[" + std::string(section) + "]", ending});
        lines_.push_back({std::string(key) + "=" + std::string(value), ending});
        return;
    }
    if (std::optional<std::size_t> index = findKey(*span, key)) {
        // Keep the key as it was spelt in the file.
        std::string spelt(ParseKeyLine(lines_[*index].content)->key);
        lines_[*index].content = spelt + "=" + std::string(value);
        return;
    }
    // A new key goes behind the section's last non-blank line.
    std::size_t at = span->end;
    while (at > span->begin && Trim(lines_[at - 1].content).empty())
        --at;
    if (at > 0 && lines_[at - 1].ending.empty())
        lines_[at - 1].ending = ending;
    lines_.insert(lines_.begin() + std::ptrdiff_t(at), Line{std::string(key) + "=" + std::string(value), ending});
}

} // namespace vistrel
