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

std::string_view withoutBreak(std::string_view line)
{
    return line.ends_with('\n') ? line.substr(0, line.size() - 1) : line;
}

// A backslash at its end joins the line to the next.
bool continues(std::string_view line)
{
    return withoutBreak(line).ends_with('\\');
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
    return s.substr(0, s.find_first_of(" \t\\\n"));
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

bool listRuns(const Lines& lines, const ListLines& list, std::string_view command)
{
    if (entryCommand(*listStart(lines[list.first])) == command)
        return true;
    for (std::size_t i = list.first + 1; i < list.end; ++i)
        if (entryCommand(lines[i]) == command)
            return true;
    return false;
}

// The list of `appDefaults` as a user file's resource; an empty list without one.
std::string userListFrom(std::string_view appDefaults)
{
    const Lines lines = splitLines(appDefaults);
    const std::optional<ListLines> list = findList(lines);
    if (!list)
        return "programs:\n";
    std::string text = "programs:" + std::string(*listStart(lines[list->first]));
    for (std::size_t i = list->first + 1; i < list->end; ++i)
        text += lines[i];
    if (!text.ends_with('\n'))
        text += '\n';
    return text;
}

std::string entryLine(std::string_view command, bool continued)
{
    return "  " + std::string(command) + " --root \\n" + (continued ? "\\" : "") + "\n";
}

std::string withoutLastBackslash(std::string_view line)
{
    const std::string_view body = withoutBreak(line);
    return std::string(body.substr(0, body.size() - 1)) + std::string(line.substr(body.size()));
}

// The command for XScreenSaver's list: the bare name where XScreenSaver looks for its
// savers, else the full path, which has to be a single word it can run.
std::string saverCommand(const std::string& programPath)
{
    namespace fs = std::filesystem;
    const fs::path program(programPath);
    if (program.parent_path() == fs::path(kInstalledSaver).parent_path())
        return program.filename().string();
    for (const char c : programPath) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                           || std::string_view("/._+-,@%=:~").find(c) != std::string_view::npos;
        if (!plain)
            throw std::runtime_error("cannot name " + programPath
                                     + " in XScreenSaver's list: its path holds a space or a sign a shell reads");
    }
    return programPath;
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
                                                   std::string_view command)
{
    const Lines lines = splitLines(text);
    const std::optional<ListLines> list = findList(lines);
    if (!list) {
        std::string result(text);
        if (!result.empty() && !result.ends_with('\n'))
            result += '\n';
        const std::string fromDefaults = userListFrom(defaultList);
        return result + added(fromDefaults, {}, command).value_or(fromDefaults);
    }
    if (listRuns(lines, *list, command))
        return std::nullopt;
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i != list->first) {
            result += lines[i];
        } else if (continues(lines[i])) {
            result += std::string(lines[i]) + entryLine(command, true);
        } else {
            // A list of one line at most: it goes on into ours now, which ends it.
            result += std::string(withoutBreak(lines[i])) + " \\\n" + entryLine(command, false);
        }
    }
    return result;
}

std::optional<std::string> XScreenSaverList::removed(std::string_view text, std::string_view command)
{
    const Lines lines = splitLines(text);
    const std::optional<ListLines> list = findList(lines);
    if (!list)
        return std::nullopt;
    std::vector<bool> dropped(lines.size(), false);
    std::size_t lastKept = list->first;
    for (std::size_t i = list->first + 1; i < list->end; ++i) {
        dropped[i] = entryCommand(lines[i]) == command;
        if (!dropped[i])
            lastKept = i;
    }
    if (std::ranges::find(dropped, true) == dropped.end())
        return std::nullopt;
    // Where the list's last line went, the last line kept ends the list.
    const bool endsEarlier = dropped[list->end - 1] && continues(lines[lastKept]);
    std::string result;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (dropped[i])
            continue;
        result += i == lastKept && endsEarlier ? withoutLastBackslash(lines[i]) : std::string(lines[i]);
    }
    return result;
}

int RegisterWithXScreenSaver(bool add, const std::string& programPath, const std::string& userFile,
                             const std::string& appDefaultsFile, std::ostream& out, std::ostream& err)
{
    try {
        const std::string command = saverCommand(programPath);
        const std::optional<std::string> text = readSmallFile(userFile);
        std::optional<std::string> changed;
        if (add)
            changed = XScreenSaverList::added(text.value_or(""), readSmallFile(appDefaultsFile).value_or(""), command);
        else if (text)
            changed = XScreenSaverList::removed(*text, command);
        if (!changed) {
            out << command << (add ? " is in " + userFile + " already\n" : " is not in " + userFile + "\n");
            return 0;
        }
        WriteFileAtomically(userFile, *changed);
        out << (add ? "added " : "removed ") << command << (add ? " to " : " from ") << userFile << '\n';
        return 0;
    } catch (const std::exception& error) {
        err << "vistrel: " << error.what() << '\n';
        return 1;
    }
}

} // namespace vistrel
