#pragma once

#include "platform/files/IniDocument.h"
#include "platform/files/IniStore.h"

#include <string>

namespace vistrel {

// An INI file on disk, read and written key by key with no cache: every read reads the
// file as it is now (a missing or unreadable file reads as empty), every write
// replaces the file atomically before it returns, keeping all other lines. A failed
// write raises a FileError naming the file. A reader of many keys takes load() once.
//
// Only the first MaxSize bytes are read (up to the last line break within them); a
// larger file gets a note on stderr naming it, and a write to it is refused, as it
// would lose the rest.
class IniFile : public IniStore {
public:
    static constexpr std::size_t MaxSize = 1 << 20;

    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }

    // The file as it is now, read once.
    IniDocument load() const;

    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const override;
    void setRawValue(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::string path_;
};

} // namespace vistrel
