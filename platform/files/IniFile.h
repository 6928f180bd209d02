#pragma once

#include "platform/files/IniStore.h"

#include <string>

namespace vistrel {

// An INI file on disk, read and written key by key with no cache: every read reads the
// file as it is now (a missing or unreadable file reads as empty), every write
// replaces the file atomically before it returns, keeping all other lines. A failed
// write raises a FileError naming the file.
class IniFile : public IniStore {
public:
    explicit IniFile(std::string path);

    const std::string& path() const { return path_; }

    std::optional<std::string> rawValue(std::string_view section, std::string_view key) const override;
    void setRawValue(std::string_view section, std::string_view key, std::string_view value) override;

private:
    std::string path_;
};

} // namespace vistrel
