/*
 * Checks the text a user sees for errors thrown by the lower layers. A MessageError keeps its
 * source text and arguments apart, so what() can give English while UserText gives the current
 * language; any other exception shows its what() unchanged. The first test builds errors by hand,
 * and the second provokes real ones with files in a temporary folder, under two locales. The
 * language is shared by the whole process: the first test expects Chinese at its start, and both
 * put Chinese back at their end.
 */
#include "platform/files/Folder.h"
#include "platform/files/IniFile.h"
#include "platform/raster/Picture.h"
#include "platform/ui/Application.h"
#include "platform/ui/UserText.h"
#include "tests/common/TestFiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace vistrel {
namespace {

// A plain layer's error reaches the user in the windows' language, its arguments in
// place; its what() stays English for standard error.
TEST(UserText, TranslatesThePlainLayersMessagesWithTheirArguments)
{
    const MessageError none(VISTREL_TEXT("ArchiveError", "no picture archive is attached to this program"));
    // An argument that looks like a marker is taken as it is.
    const MessageError missing({VISTREL_TEXT("ArchiveError", "the picture archive has no picture %1 (it holds 0 to %2)"),
                                {"%2", "5"}});
    const std::runtime_error other("some other failure");

    // Filling in the markers one after the other would also replace the inserted %2 and give
    // "picture 5 (it holds 0 to 5)".
    EXPECT_STREQ(missing.what(), "the picture archive has no picture %2 (it holds 0 to 5)");
    EXPECT_EQ(UserText(none), "本程序没有附带图片档案");
    EXPECT_EQ(UserText(missing), "图片档案中没有第 %2 张图片（只有第 0 到 5 张）");
    EXPECT_EQ(UserText(other), "some other failure");

    // The same error object is read again: the language counts when UserText is called, not when
    // the error was made.
    Application::useLanguage(UiLanguage::English);
    EXPECT_EQ(UserText(missing), "the picture archive has no picture %2 (it holds 0 to 5)");
    Application::useLanguage(UiLanguage::Chinese);
}

// The ways a picture, the settings file or a folder fails, each met as a user meets it,
// read under a Chinese locale and under C: the file's name in a sentence of that
// language, the system's own reason as it stands.
TEST(UserText, ThePicturesAndFilesErrorsSpeakTheLocalesLanguage)
{
    const test::TempDir dir;
    // A path below an ordinary file fails with ENOTDIR for every user, even root, whom missing
    // permissions would not stop.
    test::WriteText(dir.file("blocker"), "a file where a folder should be");
    std::vector<std::uint8_t> bmp = EncodeBmp(Bitmap24(1, 1));
    // A 1 x 1 picture takes 58 bytes: 54 of headers and one row of 3 bytes padded to 4. Cutting at
    // 30 ends it inside the headers.
    test::WriteBytes(dir.file("cut.bmp"), {bmp.begin(), bmp.begin() + 30});
    // Width starts at byte 18 and height at byte 22, low byte first, so 0x30 then 0x75 reads as
    // 0x7530, which is 30000.
    bmp[19] = bmp[23] = 0x75; // 30000 x 30000 pixels in 58 bytes
    bmp[18] = bmp[22] = 0x30;
    test::WriteBytes(dir.file("bomb.bmp"), bmp);
    // The same text under two names: .png is an accepted type, so its content is judged, while
    // .txt is refused for its type.
    test::WriteText(dir.file("text.png"), "hello");
    test::WriteText(dir.file("notes.txt"), "hello");
    // Taken from strerror because the wording belongs to the C library; both languages expect it
    // unchanged.
    const std::string notADirectory = std::strerror(ENOTDIR);
    const std::string noSuchFile = std::strerror(ENOENT);

    const struct {
        const char* kind;
        // Replaces %F in the expected texts. In the folder case this is the folder itself, and a
        // file name is added for createFor, which takes a file's path.
        std::string file;
        std::function<void(const std::string& file)> fail;
        std::string chinese;
        std::string english;
    } cases[] = {
        {"damaged", dir.file("cut.bmp"), [](const std::string& f) { Picture().loadFromFile(f); },
         "“%F”：BMP 图片不完整", "\"%F\": the BMP picture is truncated"},
        {"too large", dir.file("bomb.bmp"), [](const std::string& f) { Picture().loadFromFile(f); },
         "“%F”：BMP 图片标明 30000 x 30000 像素，它的 58 字节数据容不下",
         "\"%F\": the BMP picture claims 30000 x 30000 pixels, more than its 58 bytes hold"},
        {"unknown content", dir.file("text.png"), [](const std::string& f) { Picture().loadFromFile(f); },
         "“%F”：数据不是已知类型的图片（JPEG、BMP、PNG、WebP、GIF、TIFF 或 HEIC）",
         "\"%F\": the data is not a picture of a known kind (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC)"},
        {"unsupported type", dir.file("notes.txt"), [](const std::string& f) { Picture().loadFromFile(f); },
         "“%F”不是能读取的图片类型（只能读取 JPEG、BMP、PNG、WebP、GIF、TIFF 或 HEIC 文件）",
         "\"%F\" is not a picture type that can be loaded (JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC files only)"},
        {"unreadable", dir.file("missing.jpg"), [](const std::string& f) { Picture().loadFromFile(f); },
         "无法打开文件 %F：" + noSuchFile, "cannot open the file %F: " + noSuchFile},
        {"settings not written", dir.file("blocker/vistrel.ini"),
         [](const std::string& f) { IniFile(f).setRawValue("Setup", "TxTimer", "2000"); },
         "无法写入文件 %F：" + notADirectory, "cannot write the file %F: " + notADirectory},
        {"folder not made", dir.file("blocker/PicTemp"),
         [](const std::string& f) { Folder::createFor(f + "/pic0.jpg"); },
         "无法创建目录 %F：" + notADirectory, "cannot create the folder %F: " + notADirectory},
        {"wallpaper not saved", dir.file("blocker/Wallpaper.bmp"),
         [](const std::string& f) { SaveBmp(Bitmap24(1, 1), f); },
         "无法写入“%F”：" + notADirectory, "cannot write \"%F\": " + notADirectory},
    };
    // The text is taken by value, so the table keeps its %F for the second locale. A text without
    // %F would make replace throw.
    auto named = [](std::string text, const std::string& file) { return text.replace(text.find("%F"), 2, file); };
    for (const char* locale : {"zh_CN.UTF-8", "C"}) {
        // Must come before ChooseUiLanguage, which reads the environment. LC_ALL outranks
        // LC_MESSAGES and LANG, whatever the test run has set there.
        setenv("LC_ALL", locale, 1);
        Application::useLanguage(ChooseUiLanguage());
        for (const auto& c : cases) {
            try {
                c.fail(c.file);
                ADD_FAILURE() << c.kind << ": no error";
            } catch (const std::exception& error) {
                EXPECT_EQ(UserText(error), named(std::string(locale) == "C" ? c.english : c.chinese, c.file))
                    << c.kind << " under " << locale;
                EXPECT_EQ(error.what(), named(c.english, c.file)) << c.kind << ": standard error stays English";
            }
        }
    }
    setenv("LC_ALL", "zh_CN.UTF-8", 1);
    Application::useLanguage(UiLanguage::Chinese);
}

} // namespace
} // namespace vistrel
