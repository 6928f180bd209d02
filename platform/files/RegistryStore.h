#pragma once

#include <optional>
#include <string>

namespace vistrel {

// String values under the current user's registry keys, kept in a store file: one INI
// section per key path ("[Control Panel\Desktop]"), one line per value. Every write
// reaches the file before it returns; the file and its folder are created with the
// first write.
class RegistryStore {
public:
    explicit RegistryStore(std::string file);

    // ConfigFolder() + "registry.ini".
    static std::string defaultFile();

    const std::string& file() const { return file_; }

    // Raises a FileError naming the file (or its folder) when the value cannot be written.
    void writeString(const std::string& keyPath, const std::string& name, const std::string& value);
    // Nothing when the key or the value is missing.
    std::optional<std::string> readString(const std::string& keyPath, const std::string& name) const;

private:
    std::string file_;
};

} // namespace vistrel
