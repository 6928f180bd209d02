#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel::test {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string file(std::string_view name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteText(const std::string& path, std::string_view text);
std::vector<std::uint8_t> ReadBytes(const std::string& path);
std::string ReadText(const std::string& path);

// Runs `body` in a child process as the unprivileged user nobody (tests run as root,
// who may write anything) and returns what it returns, or "error: " and the text of
// an exception it raised.
std::string RunAsNobody(const std::function<std::string()>& body);

// A baseline JPEG of the given size, from libjpeg directly.
std::vector<std::uint8_t> MakeJpeg(int width, int height, int quality = 85);

// `jpeg` damaged as a file overwritten a little after its header: its header and the
// first `keptData` bytes of its scan data stay, the rest but the end marker becomes
// stuffed 0xFF bytes, an unbroken run of one bits that no Huffman code matches. The header
// still reads and the data fails with "bad Huffman code". Empty when `jpeg` holds no scan
// or less data than that.
std::vector<std::uint8_t> DamageJpegAfterHeader(std::vector<std::uint8_t> jpeg, std::size_t keptData);

} // namespace vistrel::test
