#pragma once

#include "platform/raster/Random.h"
#include "settings/PhotoOptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

class FolderScan;
class FoundFiles;
class PictureDates;

// The pictures of a folder (see Folder::isPictureName), found on a thread in the
// background, and the choice of the next one to show. Without shuffling each pick is a
// random draw among the pictures found so far that never gives the same file twice in
// a row when there are two or more; with it, every picture comes once per round, in a
// new random order each round. The first round takes the pictures as the scan finds
// them; later rounds take all the folder's pictures.
class PictureFolder {
public:
    struct Options {
        bool recursive = false; // subfolders too
        bool shuffle = false;   // rounds instead of independent draws
        // Name, Date and OnThisDay take over from `shuffle`.
        PictureOrder order = PictureOrder::Random;
        // Date and OnThisDay: the dates of the files (given every name found).
        std::shared_ptr<PictureDates> dates = nullptr;
        // OnThisDay: today, as a date number YYYYMMDDhhmmss.
        std::int64_t today = 0;
    };

    // The picks draw from `random`, which must outlive the folder.
    explicit PictureFolder(Random& random);
    PictureFolder(Random& random, Options options);
    ~PictureFolder();
    PictureFolder(const PictureFolder&) = delete;
    PictureFolder& operator=(const PictureFolder&) = delete;

    // Makes `folder` the current directory (relative to the current one) and starts
    // looking for its pictures. A folder that cannot be entered gives none.
    void scan(const std::string& folder);
    // Takes the names `found` gives instead of scanning a folder (a source of one's own).
    void drawFrom(std::shared_ptr<FoundFiles> found);

    // Every picture of the folder less those dropped; waits for the scan to end.
    const std::vector<std::string>& files();

    // The name (relative to the current directory) of the next picture to show, or
    // nothing when the folder holds none. Waits only while the scan goes on and has
    // nothing new to give.
    std::optional<std::string> pickNext();

    // Leaves the file `name` out of the draws from now on (it failed to load).
    void drop(const std::string& name);

private:
    // Takes what the scan found since last time; with `wait`, waits for something new
    // or for the end.
    void takeFound(bool wait);
    // A random index of `names` whose name is not the last shown, when there are two
    // or more.
    std::size_t drawOtherThanLast(const std::vector<std::string>& names);
    std::string drawFromRound();
    std::optional<std::string> pickByName();
    std::optional<std::string> pickByDate();
    std::string pickOnThisDay();

    Options options_;
    std::shared_ptr<FoundFiles> found_;
    std::unique_ptr<FolderScan> scan_;
    bool scanEnded_ = true;
    Random& random_;
    std::vector<std::string> files_;
    std::vector<std::string> round_; // not yet shown in this round (shuffle only)
    std::string lastFileName_;
    std::int64_t lastDate_ = -1; // Date order: the last one's date
};

// Whether `a` comes before `b` with runs of digits compared by their value ("img2" before
// "img10"), the rest byte for byte.
bool naturalLess(const std::string& a, const std::string& b);

} // namespace vistrel
