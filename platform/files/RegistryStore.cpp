#include "platform/files/RegistryStore.h"

#include "platform/files/Folder.h"
#include "platform/files/IniFile.h"
#include "platform/files/UserFolders.h"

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
    Folder::createFor(file_);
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

} // namespace vistrel
