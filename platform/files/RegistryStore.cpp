#include "platform/files/RegistryStore.h"

#include "platform/files/FileError.h"
#include "platform/files/IniFile.h"
#include "platform/files/UserFolders.h"

#include <filesystem>
#include <system_error>

namespace vistrel {

namespace {

// Stands for "no such value": a registry value may hold any text, an empty one included.
constexpr char kMissing[] = "\x01missing";

} // namespace

RegistryStore::RegistryStore(std::string file) : file_(std::move(file)) {}

std::string RegistryStore::defaultFile()
{
    return ConfigFolder() + "registry.ini";
}

void RegistryStore::writeString(const std::string& keyPath, const std::string& name,
                                const std::string& value)
{
    createFolder();
    IniFile(file_).writeString(keyPath, name, value);
}

std::optional<std::string> RegistryStore::readString(const std::string& keyPath,
                                                     const std::string& name) const
{
    std::string value = IniFile(file_).readString(keyPath, name, kMissing);
    if (value == kMissing)
        return std::nullopt;
    return value;
}

void RegistryStore::createFolder() const
{
    const std::filesystem::path folder = std::filesystem::path(file_).parent_path();
    if (folder.empty())
        return;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw FileError("cannot create the folder " + folder.string() + ": " + error.message());
}

} // namespace vistrel
