#include "archive/Gb2312Text.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace vistrel {

namespace {

// Code page 936 as the archive's writers use it (GBK, a superset of GB2312).
constexpr const char* ArchiveCodePage = "CP936";
constexpr std::string_view ReplacementCharacter = "\xEF\xBF\xBD";

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from))
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("text conversion from ") + from + " to " + to + " is not available");
    }
    ~Converter() { ::iconv_close(cd_); }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts as much of `in` as it can into `out`; returns errno of the stop, or 0.
    int convert(std::string_view& in, std::string& out)
    {
        char buffer[256];
        while (!in.empty()) {
            char* source = const_cast<char*>(in.data());
            std::size_t sourceLeft = in.size();
            char* target = buffer;
            std::size_t targetLeft = sizeof buffer;
            std::size_t result = ::iconv(cd_, &source, &sourceLeft, &target, &targetLeft);
            int error = result == std::size_t(-1) ? errno : 0;
            out.append(buffer, std::size_t(target - buffer));
            in.remove_prefix(in.size() - sourceLeft);
            if (error != 0 && error != E2BIG)
                return error;
        }
        return 0;
    }

private:
    iconv_t cd_;
};

} // namespace

std::string Gb2312ToUtf8(std::string_view gb)
{
    Converter converter("UTF-8", ArchiveCodePage);
    std::string out;
    out.reserve(gb.size() * 3 / 2);
    while (!gb.empty()) {
        if (converter.convert(gb, out) == 0)
            break;
        // An invalid or incomplete sequence: show one replacement for its first byte
        // and go on with the next.
        out += ReplacementCharacter;
        gb.remove_prefix(1);
    }
    return out;
}

std::optional<std::string> Utf8ToGb2312(std::string_view utf8)
{
    Converter converter(ArchiveCodePage, "UTF-8");
    std::string out;
    if (converter.convert(utf8, out) != 0)
        return std::nullopt;
    return out;
}

} // namespace vistrel
