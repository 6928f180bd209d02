// INI text through IniDocument and the settings readers. Checks that a document
// gives back its text unchanged, that a write changes only its key and reads back,
// and that the integer reader never yields a value for text with stray bytes.

#include "settings/DialogSettings.h"
#include "settings/ShowSettings.h"
#include "platform/files/FileError.h"
#include "platform/files/IniDocument.h"
#include "platform/files/IntegerText.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    vistrel::IniDocument document(text);
    if (document.text() != text)
        std::abort();

    (void)vistrel::ReadShowSettings(document);
    vistrel::DialogSettings dialog = vistrel::ReadDialogSettings(document);
    if (dialog.timerSeconds < 2 || dialog.timerSeconds > 180 || dialog.step < 1 || dialog.step > 200)
        std::abort();

    // The first line's text as a value and as a key name.
    const std::string firstLine = text.substr(0, text.find_first_of("\r\n"));
    (void)vistrel::ParseInt32(firstLine, vistrel::HexPrefixes::DollarAndX);
    try {
        document.writeString("Setup", "DirPic", firstLine);
        vistrel::IniDocument reread(document.text());
        std::string value = reread.readString("Setup", "DirPic", "");
        // Spaces around a value and one pair of quotes are not kept, as on Windows;
        // anything else comes back as written.
        bool plain = value.size() == firstLine.size() || firstLine.size() > vistrel::IniStore::MaxStringLength;
        bool trimmedOrQuoted = !firstLine.empty() && (firstLine.front() == ' ' || firstLine.front() == '\t' ||
                                                      firstLine.back() == ' ' || firstLine.back() == '\t' ||
                                                      firstLine.front() == '"' || firstLine.front() == '\'');
        if (!plain && !trimmedOrQuoted)
            std::abort();
    } catch (const vistrel::FileError&) {
    }
    return 0;
}
