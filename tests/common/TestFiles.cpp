/*
 * Gives tests a folder that removes itself, whole-file reading and writing, a way to run code
 * without root's rights, and JPEG data both sound and damaged. The text functions go through the
 * byte ones, which open files in binary mode, so line breaks such as CRLF pass unchanged. File and
 * process failures are thrown as exceptions, while damage that does not fit the data gives an
 * empty vector.
 */
#include "tests/common/TestFiles.h"

#include "tests/platform/raster/JpegTestEncoder.h"

#include <algorithm>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vistrel::test {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "vistrel-test-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so pattern is the folder's path
    // afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempDir::~TempDir()
{
    // A test may have taken away rights on the folder, which would stop its removal. Errors are
    // dropped because a destructor must not throw.
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void WriteText(const std::string& path, std::string_view text)
{
    WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::string ReadText(const std::string& path)
{
    std::vector<std::uint8_t> bytes = ReadBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::string RunAsNobody(const std::function<std::string()>& body)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        throw std::runtime_error("cannot make a pipe");
    // The child works on a copy of memory: only the returned string reaches the parent, and a
    // failed assertion in body is not counted there. It leaves by _exit, so the caller's objects,
    // such as a TempDir, are not destroyed twice.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        constexpr id_t kNobody = 65534;
        std::string result;
        // Groups go first and the user last, since without root's user id the groups could no
        // longer be changed. A caller that is not root stays who it is.
        if (::geteuid() == 0
            && (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0
                || ::setresuid(kNobody, kNobody, kNobody) != 0))
            result = "cannot become nobody";
        else
            try {
                result = body();
            } catch (const std::exception& error) {
                result = std::string("error: ") + error.what();
            }
        for (std::size_t done = 0; done < result.size();) {
            ssize_t put = ::write(pipe[1], result.data() + done, result.size() - done);
            if (put <= 0)
                break;
            done += std::size_t(put);
        }
        ::_exit(0);
    }
    ::close(pipe[1]);
    // Reading comes before waitpid: a result larger than the pipe holds would block the child
    // while the parent waited for it. The read ends once no write end is open, hence the close
    // above.
    std::string result;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, std::size_t(got));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exception caught from body arrives as "error: ..." text with status 0; this check is for
    // a child that crashed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the unprivileged child failed");
    return result;
}

std::vector<std::uint8_t> MakeJpeg(int width, int height, int quality)
{
    // A smooth photo-like pattern: gradients with some texture.
    Bitmap24 picture(width, height);
    // Red and green run from 0 to 255: a width of 5 gives 0, 63, 127, 191, 255. std::max keeps a
    // side of 1 from dividing by zero.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, {std::uint8_t((x * 255) / std::max(1, width - 1)),
                                    std::uint8_t((y * 255) / std::max(1, height - 1)),
                                    std::uint8_t(((x * 7) ^ (y * 13)) & 0xFF)});
    return EncodeTestJpeg(picture, JpegKind::Colour, quality);
}

std::vector<std::uint8_t> DamageJpegAfterHeader(std::vector<std::uint8_t> jpeg, std::size_t keptData)
{
    constexpr std::uint8_t kStartOfScan[] = {0xFF, 0xDA};
    const auto scan = std::search(jpeg.begin(), jpeg.end(), std::begin(kStartOfScan), std::end(kStartOfScan));
    if (jpeg.end() - scan < 4)
        return {};
    // The two bytes after the marker are the scan header's length, high byte first, counting
    // themselves. With the marker at 600, a length of 12 and keptData 100, kept is 600 + 2 + 12 +
    // 100 = 714.
    const std::size_t kept = std::size_t(scan - jpeg.begin()) + 2 + std::size_t(scan[2] << 8 | scan[3]) + keptData;
    // Leaves room for at least one pair and the two-byte end marker. In scan data 0xFF 0x00 stands
    // for a plain 0xFF byte, so the filling is read as data and not as a marker.
    if (kept + 4 > jpeg.size())
        return {};
    // Pairs 0xFF 0x00 that end right before the end marker.
    for (std::size_t i = kept; i + 2 < jpeg.size(); ++i)
        jpeg[i] = (jpeg.size() - 3 - i) % 2 ? 0xFF : 0x00;
    return jpeg;
}

} // namespace vistrel::test
