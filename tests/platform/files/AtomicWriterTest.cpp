/*
 * Checks that a file is replaced as a whole or left as it was, both through AtomicWriter, which
 * collects pieces until commit, and through WriteFileAtomically, which does it in one call. Each
 * test works in its own temporary folder and looks at three things afterwards: the text at the
 * path, the mode of the file and the number of entries in the folder. The last one shows whether a
 * temporary file stayed behind.
 */
#include "platform/files/AtomicWrite.h"
#include "platform/files/AtomicWriter.h"
#include "platform/files/FileError.h"
#include "tests/common/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

unsigned ModeOf(const std::string& path)
{
    // The mask drops the file type and keeps the permission bits along with set-user-ID,
    // set-group-ID and sticky, so the result compares directly with an octal mode.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

std::size_t FilesIn(const fs::path& folder)
{
    // A default-constructed directory_iterator is the end of the range. Subfolders count as
    // entries, but what is in them does not.
    return std::size_t(std::distance(fs::directory_iterator(folder), {}));
}

class AtomicWriterTest : public ::testing::Test {
protected:
    test::TempDir dir_;
};

TEST_F(AtomicWriterTest, StreamsPiecesAndOverwritesWithinThem)
{
    const std::string path = dir_.file("out.bin");
    const std::string source = dir_.file("source.bin");
    test::WriteText(source, "0123456789");
    {
        AtomicWriter out(path);
        out.append(std::string_view("head:"));
        // Offset 2 and length 5 take 23456 out of 0123456789. With the five bytes of head: that
        // makes 10.
        out.appendFrom(ReadOnlyFile(source), 2, 5);
        const std::uint8_t patch[] = {'H'};
        // Overwriting byte 0 leaves the size alone, and appending would still go on at the end.
        out.writeAt(0, patch);
        EXPECT_EQ(out.size(), 10);
        EXPECT_FALSE(fs::exists(path)) << "nothing at the path before commit";
        out.commit(AtomicWriter::Durability::Cached);
    }
    EXPECT_EQ(test::ReadText(path), "Head:23456");
    {
        // This writer goes out of scope without a commit, so its text must be dropped and the
        // earlier file must survive.
        AtomicWriter abandoned(path);
        abandoned.append(std::string_view("lost"));
    }
    EXPECT_EQ(test::ReadText(path), "Head:23456");
    // The two are out.bin and source.bin.
    EXPECT_EQ(FilesIn(dir_.path()), 2u) << "no temporary file left";
}

// A link is written through to its target, in the target's folder; a file replaced
// keeps its mode exactly (the umask does not apply to it), a new one gets the umask's.
TEST_F(AtomicWriterTest, WritesThroughLinksAndKeepsTheMode)
{
    fs::create_directory(dir_.path() / "real");
    fs::create_directory(dir_.path() / "links");
    // The umask is fixed so that a new file's mode is known: 0666 without 022 is 0644. It belongs
    // to the whole process, so the old value is put back at the end.
    const mode_t mask = ::umask(022);
    struct Case {
        const char* name;
        const char* link;       // relative to the links folder; empty: no link
        unsigned mode;          // of the target before; 0: none
        unsigned expectedMode;
    };
    const Case cases[] = {
        {"plain file", "", 0640, 0640},
        {"group-writable file", "", 0666, 0666},
        {"executable", "", 0755, 0755},
        {"new file", "", 0, 0644},
        {"relative link", "../real/t", 0604, 0604},
        {"chain of links", "chain", 0660, 0660},
        {"absolute link", "ABS", 0600, 0600},
        {"dangling link", "../real/t", 0, 0644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string target = dir_.file("real/t");
        std::string written = target;
        // Every case starts without a target, so a mode left by the case before cannot pass for
        // the expected one.
        fs::remove(target);
        if (c.mode) {
            test::WriteText(target, "old");
            ::chmod(target.c_str(), c.mode);
        }
        if (*c.link) {
            written = dir_.file("links/l");
            fs::remove(written);
            fs::remove(dir_.file("links/chain"));
            std::string link = c.link;
            // The absolute path depends on the temporary folder, so the table holds a marker that
            // is replaced here.
            if (link == "ABS")
                link = target;
            // This makes two hops: l points to chain, and chain points to ../real/t. Relative
            // targets are resolved from the folder that holds the link.
            if (link == "chain")
                fs::create_symlink("../real/t", dir_.file("links/chain"));
            fs::create_symlink(link, written);
        }
        WriteFileAtomically(written, "new");
        EXPECT_EQ(test::ReadText(target), "new");
        EXPECT_EQ(ModeOf(target), c.expectedMode);
        // The link itself must survive; a rename onto the link's own path would have turned it
        // into a plain file.
        EXPECT_EQ(fs::is_symlink(written), *c.link != 0);
        EXPECT_EQ(FilesIn(dir_.path() / "real"), 1u) << "the temporary file sat beside the target";
    }
    ::umask(mask);
}

// Tests run as root, who may write anything; the refusals are checked as nobody.
TEST_F(AtomicWriterTest, RefusesWhatTheUserMayNotWrite)
{
    struct Case {
        const char* name;
        unsigned folderMode;
        unsigned fileMode;
    };
    // In the first two cases the folder would allow a rename over the file, so the refusal has to
    // come from the file's own mode. In the third the file is writable to all, but nothing can be
    // created beside it.
    const Case cases[] = {
        {"read-only file", 0777, 0444},
        {"file of someone else", 0777, 0644},
        {"read-only folder", 0555, 0666},
    };
    const std::string path = dir_.file("settings.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteText(path, "old");
        ::chmod(path.c_str(), c.fileMode);
        ::chmod(dir_.path().c_str(), c.folderMode);
        // RunAsNobody hands back the function's own string, or the message of the error it threw
        // with error: in front.
        const std::string result = test::RunAsNobody([&] {
            WriteFileAtomically(path, "new");
            return std::string("written");
        });
        ::chmod(dir_.path().c_str(), 0700);
        EXPECT_EQ(result, "error: cannot write the file " + path + ": Permission denied");
        EXPECT_EQ(test::ReadText(path), "old");
        EXPECT_EQ(ModeOf(path), c.fileMode);
        EXPECT_EQ(FilesIn(dir_.path()), 1u);
    }
    // The same user may write a file that is writable to all.
    ::chmod(path.c_str(), 0666);
    ::chmod(dir_.path().c_str(), 0777);
    EXPECT_EQ(test::RunAsNobody([&] {
                  WriteFileAtomically(path, "new");
                  return std::string("written");
              }),
              "written");
    EXPECT_EQ(test::ReadText(path), "new");
    EXPECT_EQ(ModeOf(path), 0666u);
}

} // namespace
} // namespace vistrel
