#include "commandline/XScreenSaverList.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/FileError.h"
#include "platform/files/ProgramInfo.h"
#include "platform/files/ReadOnlyFile.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace vistrel {

namespace {

// Far more than any list of savers; a larger file is refused rather than read.
constexpr std::int64_t kMaxFileSize = 1 << 20;

using Lines = std::vector<std::string_view>;

// The lines of `text`, each with its line break.
Lines splitLines(std::string_view text)
{
    Lines lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// The break a line ends with: "\r\n", "\n", or none at the end of the text.
std::string_view lineBreak(std::string_view line)
{
    if (line.ends_with("\r\n"))
        return line.substr(line.size() - 2);
    return line.ends_with('\n') ? line.substr(line.size() - 1) : std::string_view();
}

std::string_view withoutBreak(std::string_view line)
{
    return line.substr(0, line.size() - lineBreak(line).size());
}

// The break the file's lines end with, as its first line shows it.
std::string_view fileBreak(std::string_view text)
{
    const std::size_t end = text.find('\n');
    return end != std::string_view::npos && end > 0 && text[end - 1] == '\r' ? "\r\n" : "\n";
}

// `text` with every line break made `breakText`.
std::string withBreaks(std::string_view text, std::string_view breakText)
{
    std::string result;
    for (const std::string_view line : splitLines(text)) {
        result += withoutBreak(line);
        if (!lineBreak(line).empty())
            result += breakText;
    }
    return result;
}

// A backslash at its end joins the line to the next.
bool continues(std::string_view line)
{
    return withoutBreak(line).ends_with('\\');
}

// The line joined to the next, with `breakText` after the backslash.
std::string continued(std::string_view line, std::string_view breakText)
{
    return std::string(withoutBreak(line)) + "\\" + std::string(breakText);
}

// The line without the backslash that joins it to the next, ending with `breakText`.
std::string ended(std::string_view line, std::string_view breakText)
{
    const std::string_view body = withoutBreak(line);
    return std::string(body.substr(0, body.size() - 1)) + std::string(breakText);
}

std::string_view trimLeft(std::string_view s)
{
    const std::size_t start = s.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : s.substr(start);
}

// For the line that starts the list ("programs:", "*programs:" and the like), what
// follows its colon.
std::optional<std::string_view> listStart(std::string_view line)
{
    std::string_view s = trimLeft(line);
    if (s.starts_with("XScreenSaver"))
        s.remove_prefix(std::string_view("XScreenSaver").size());
    if (s.starts_with('*') || s.starts_with('.'))
        s.remove_prefix(1);
    if (!s.starts_with("programs"))
        return std::nullopt;
    s = trimLeft(s.substr(std::string_view("programs").size()));
    if (!s.starts_with(':'))
        return std::nullopt;
    return s.substr(1);
}

// The command an entry runs: its first word after the "-" that disables it, a visual
// ("GL:") and a quoted label.
std::string_view entryCommand(std::string_view entry)
{
    std::string_view s = trimLeft(entry);
    if (s.starts_with('-'))
        s = trimLeft(s.substr(1));
    const std::size_t word = s.find_first_of(" \t");
    if (word != std::string_view::npos && word > 0 && s[word - 1] == ':')
        s = trimLeft(s.substr(word));
    if (s.starts_with('"')) {
        const std::size_t close = s.find('"', 1);
        s = close == std::string_view::npos ? std::string_view() : trimLeft(s.substr(close + 1));
    }
    return s.substr(0, s.find_first_of(" \t\\\r\n"));
}

// Whether an entry's command runs the program at `path`, whatever the arguments after
// it. XScreenSaver looks for a bare name among its own savers first.
bool runsProgram(std::string_view command, const std::string& path)
{
    namespace fs = std::filesystem;
    if (command.empty())
        return false;
    fs::path named(command);
    if (!named.has_parent_path())
        named = fs::path(kInstalledSaver).parent_path() / named;
    if (named.lexically_normal() == fs::path(path).lexically_normal())
        return true;
    std::error_code error;
    return fs::equivalent(named, path, error);
}

// The lines [first, end) that hold the list.
struct ListLines {
    std::size_t first;
    std::size_t end;
};

std::optional<ListLines> findList(const Lines& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!listStart(lines[i]))
            continue;
        std::size_t end = i + 1;
        while (end < lines.size() && continues(lines[end - 1]))
            ++end;
        return ListLines{i, end};
    }
    return std::nullopt;
}

bool listRuns(const Lines& lines, const ListLines& list, const std::string& path)
{
    if (runsProgram(entryCommand(*listStart(lines[list.first])), path))
        return true;
    for (std::size_t i = list.first + 1; i < list.end; ++i)
        if (runsProgram(entryCommand(lines[i]), path))
            return true;
    return false;
}

// The list of `appDefaults` as a user file's resource, in the user file's line breaks;
// an empty list without one.
std::string userListFrom(std::string_view appDefaults, std::string_view breakText)
{
    const Lines lines = splitLines(appDefaults);
    const std::optional<ListLines> list = findList(lines);
    if (!list)
        return "programs:" + std::string(breakText);
    std::string text = "programs:" + std::string(*listStart(lines[list->first]));
    for (std::size_t i = list->first + 1; i < list->end; ++i)
        text += lines[i];
    if (lineBreak(text).empty())
        text += '\n';
    return withBreaks(text, breakText);
}

// How XScreenSaver's list names the program: the bare name where XScreenSaver looks for
// its savers, else the full path.
std::string listedName(const std::string& programPath)
{
    namespace fs = std::filesystem;
    const fs::path program(programPath);
    if (program.parent_path() == fs::path(kInstalledSaver).parent_path())
        return program.filename().string();
    return programPath;
}

// The command of a new entry: the listed name, which has to be a single word
// XScreenSaver can run.
std::string saverCommand(const std::string& programPath)
{
    const std::string name = listedName(programPath);
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || std::string_view("/._+-,@%=:~").find(c) != std::string_view::npos;
        if (!plain)
            throw std::runtime_error("cannot name " + programPath
                                     + " in XScreenSaver's list: its path holds a space or a sign a shell reads");
    }
    return name;
}

// The whole file, or nothing when there is none.
std::optional<std::string> readSmallFile(const std::string& path)
{
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    const ReadOnlyFile file(path);
    if (file.size() > kMaxFileSize)
        throw FileError("cannot read " + path + ": it is larger than 1 MB");
    std::string text(std::size_t(file.size()), '\0');
    file.readAt(0, std::span(reinterpret_cast<std::uint8_t*>(text.data()), text.size()));
    return text;
}

} // namespace

std::optional<std::string> XScreenSaverList::added(std::string_view text, std::string_view defaultList,
                                                   const ListedSaver& saver)
{
    const Lines lines = splitLines(text);
    const std::optional<ListLines> list = findList(lines);
    const std::string_view breakText = fileBreak(text);
    if (!list) {
        std::string result(text);
        if (!result.empty() && lineBreak(result).empty())
            result += breakText;
        const std::string copy = userListFrom(defaultList, breakText);
        return result + added(copy, {}, saver).value_or(copy);
    }
    if (listRuns(lines, *list, saver.path))
        return std::nullopt;
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 != list->end) {
            result += lines[i];
            continue;
        }
        // The list's last line goes on into ours, which ends the list with that line's
        // break; removing ours gives the line its own again.
        const std::string_view last = lines[i];
        const std::string_view lastBreak = lineBreak(last);
        result += continued(last, lastBreak.empty() ? breakText : lastBreak);
        result += "  " + saver.command + " --root \\n" + std::string(lastBreak);
    }
    return result;
}

std::optional<std::string> XScreenSaverList::removed(std::string_view text, std::string_view defaultList,
                                                     const ListedSaver& saver)
{
    const Lines lines = splitLines(text);
    const std::optional<ListLines> list = findList(lines);
    if (!list)
        return std::nullopt;
    std::vector<bool> dropped(lines.size(), false);
    std::size_t lastKept = list->first;
    for (std::size_t i = list->first + 1; i < list->end; ++i) {
        dropped[i] = runsProgram(entryCommand(lines[i]), saver.path);
        if (!dropped[i])
            lastKept = i;
    }
    if (std::ranges::find(dropped, true) == dropped.end())
        return std::nullopt;
    // Where the list's last line went, the last line kept ends the list, with that
    // line's break.
    const std::size_t last = list->end - 1;
    const bool endsEarlier = dropped[last] && continues(lines[lastKept]);
    std::string before, listText, after;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped[i])
            continue;
        std::string& part = i < list->first ? before : i < list->end ? listText : after;
        part += i == lastKept && endsEarlier ? ended(lines[i], lineBreak(lines[last])) : std::string(lines[i]);
    }
    // A copy of the system's list that adding appended goes with our line.
    if (after.empty() && listText == userListFrom(defaultList, fileBreak(text)))
        return before;
    return before + listText + after;
}

int RegisterWithXScreenSaver(bool add, const std::string& programPath, const std::string& userFile,
                             const std::string& appDefaultsFile, std::ostream& out, std::ostream& err)
{
    try {
        const std::string name = listedName(programPath);
        const ListedSaver saver{programPath, add ? saverCommand(programPath) : name};
        const std::optional<std::string> text = readSmallFile(userFile);
        const std::string defaultList = readSmallFile(appDefaultsFile).value_or("");
        std::optional<std::string> changed;
        if (add)
            changed = XScreenSaverList::added(text.value_or(""), defaultList, saver);
        else if (text)
            changed = XScreenSaverList::removed(*text, defaultList, saver);
        if (!changed) {
            out << name << (add ? " is in " + userFile + " already\n" : " is not in " + userFile + "\n");
            return 0;
        }
        // Nothing left but what adding wrote: there was no file before.
        if (changed->empty())
            std::filesystem::remove(userFile);
        else
            WriteFileAtomically(userFile, *changed);
        out << (add ? "added " : "removed ") << name << (add ? " to " : " from ") << userFile << '\n';
        return 0;
    } catch (const std::exception& error) {
        err << "vistrel: " << error.what() << '\n';
        return 1;
    }
}

} // namespace vistrel
