/*
 * Prints a plain-text listing of a picture archive. ListBundle opens the archive, writes the facts
 * about the whole of it, then goes through the records by index. Text that comes from the file
 * passes through EscapedLine, which copies ordinary bytes and has AppendHex spell out control
 * characters without a short escape of their own.
 */
#include "tools/pack/BundleLister.h"

#include "archive/OpenArchive.h"

#include <ostream>
#include <string_view>

namespace vistrel {

namespace {

// Works from the highest hex digit down, so leading zeros are kept: 0x1B with two digits takes
// shifts 4 and 0 and gives "1b". Bits above the requested digits are dropped.
void AppendHex(std::string& out, const char* prefix, unsigned value, int digits)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    out += prefix;
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 0xF];
}

} // namespace

std::string EscapedLine(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // Zero stands for "no next byte". It lies outside 0x80..0x9F, so a C2 at the very end is
        // copied as it is.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else if (c < 0x20 || c == 0x7F)
            AppendHex(out, "\\x", c, 2);
        else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) { // U+0080..U+009F, CSI among them
            AppendHex(out, "\\u", next, 4);
            ++i;
        } else
            out += char(c);
    }
    return out;
}

void ListBundle(const std::string& path, std::ostream& out)
{
    const std::unique_ptr<TArchiveReader> archive = OpenArchive(path);
    TArchiveReader& reader = *archive;
    out << "title: " << EscapedLine(reader.Title()) << '\n';
    out << "about: " << EscapedLine(reader.AboutText()) << '\n';
    out << "locked: " << (reader.ExtractLocked() ? "yes" : "no") << '\n';
    out << "records: " << reader.RecordCount() << '\n';
    for (std::int32_t i = 0; i < reader.RecordCount(); ++i) {
        PictureRecord record = reader.ReadRecord(i);
        Picture picture = reader.LoadPicture(i);
        out << i << ' ' << record.dataOffset() << ' ' << record.dataSize() << ' '
            << picture.width() << " x " << picture.height() << '\n';
    }
}

} // namespace vistrel
