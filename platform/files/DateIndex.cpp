/*
 * Keeps one date per path, valid only while the file's size and modification time match those
 * stored. load reads a text file with a header line and one entry per line, and gives an empty
 * index when the file is missing or a line is bad, so damage costs the stored dates but raises no
 * error. save writes the whole index back in the same format, while find and put work in memory.
 */
#include "platform/files/DateIndex.h"

#include "platform/files/AtomicWrite.h"
#include "platform/files/UserFolders.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

namespace vistrel {

namespace {

constexpr std::string_view kHeader = "vistrel date index 1";

// "size modified date path": three numbers and the rest of the line.
bool parseLine(std::string_view line, std::string& path, DateIndex::Entry& entry)
{
    std::int64_t* numbers[] = {&entry.size, &entry.modified, &entry.date};
    for (std::int64_t* number : numbers) {
        const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), *number);
        // Each number must be followed by a space; what remains after the third is the path, which
        // may hold spaces itself.
        if (error != std::errc() || end == line.data() + line.size() || *end != ' ')
            return false;
        line.remove_prefix(std::size_t(end - line.data()) + 1);
    }
    if (line.empty() || line.size() > DateIndex::kMaxPath || entry.size < 0 || entry.date < 0)
        return false;
    path.assign(line);
    return true;
}

} // namespace

std::string DateIndex::defaultPath()
{
    return CacheFolder() + "dates.index";
}

DateIndex DateIndex::load(const std::string& path)
{
    DateIndex index;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kHeader)
        return index;
    std::string name;
    Entry entry;
    while (std::getline(in, line)) {
        // The 64 covers three numbers of at most 20 characters and a space after each, 63 in all.
        if (line.size() > kMaxPath + 64 || !parseLine(line, name, entry) || index.entries_.size() >= kMaxEntries)
            return {}; // damaged or not ours: start again
        index.entries_[name] = entry;
    }
    return index;
}

void DateIndex::save(const std::string& path) const
{
    std::string text(kHeader);
    text += '\n';
    for (const auto& [name, entry] : entries_)
        text += std::to_string(entry.size) + ' ' + std::to_string(entry.modified) + ' ' + std::to_string(entry.date)
              + ' ' + name + '\n';
    std::error_code error;
    // The error is ignored here: if the folder is still missing, the write that follows fails and
    // reports it.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    WriteFileAtomically(path, text);
}

std::optional<std::int64_t> DateIndex::find(const std::string& path, std::int64_t size, std::int64_t modified) const
{
    const auto found = entries_.find(path);
    if (found == entries_.end() || found->second.size != size || found->second.modified != modified)
        return std::nullopt;
    return found->second.date;
}

void DateIndex::put(const std::string& path, const Entry& entry)
{
    // A line break in a path would split its entry in the saved file.
    if (path.empty() || path.size() > kMaxPath || path.find_first_of("\n\r") != std::string::npos)
        return;
    if (entries_.size() >= kMaxEntries && !entries_.count(path)) {
        // Bounded: let every other entry go rather than grow without end.
        bool drop = true;
        // Erases the first, third, fifth entry and so on, so 5 entries would leave 2.
        for (auto it = entries_.begin(); it != entries_.end(); drop = !drop)
            it = drop ? entries_.erase(it) : std::next(it);
    }
    entries_[path] = entry;
}

} // namespace vistrel
