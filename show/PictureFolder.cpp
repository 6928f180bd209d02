#include "show/PictureFolder.h"

#include "platform/files/Folder.h"
#include "platform/files/FolderScan.h"
#include "platform/files/FoundFiles.h"

#include <algorithm>

namespace vistrel {

PictureFolder::PictureFolder(Random& random) : random_(random) {}

PictureFolder::PictureFolder(Random& random, Options options) : options_(options), random_(random) {}

PictureFolder::~PictureFolder() = default;

void PictureFolder::scan(const std::string& folder)
{
    auto found = std::make_shared<FoundFiles>();
    drawFrom(found);
    if (Folder::enter(folder))
        scan_ = std::make_unique<FolderScan>(".", options_.recursive, std::move(found));
    else
        found->finish();
}

void PictureFolder::drawFrom(std::shared_ptr<FoundFiles> found)
{
    scan_.reset();
    found_ = std::move(found);
    scanEnded_ = false;
    files_.clear();
    round_.clear();
}

const std::vector<std::string>& PictureFolder::files()
{
    while (!scanEnded_)
        takeFound(true);
    return files_;
}

void PictureFolder::takeFound(bool wait)
{
    if (scanEnded_)
        return;
    const std::size_t known = files_.size();
    scanEnded_ = found_->take(files_, wait);
    // Pictures found while a round is on join it.
    if (options_.shuffle)
        round_.insert(round_.end(), files_.begin() + std::ptrdiff_t(known), files_.end());
    if (scanEnded_)
        scan_.reset();
}

std::optional<std::string> PictureFolder::pickNext()
{
    takeFound(false);
    std::vector<std::string>& pool = options_.shuffle ? round_ : files_;
    while (pool.empty() && !scanEnded_)
        takeFound(true);
    if (options_.shuffle && round_.empty())
        round_ = files_;
    if (files_.empty())
        return std::nullopt;
    lastFileName_ = options_.shuffle ? drawFromRound() : files_[drawOtherThanLast(files_)];
    return lastFileName_;
}

std::size_t PictureFolder::drawOtherThanLast(const std::vector<std::string>& names)
{
    const int count = int(names.size());
    int i = random_.below(count);
    if (count >= 2)
        while (names[i] == lastFileName_)
            i = random_.below(count);
    return std::size_t(i);
}

std::string PictureFolder::drawFromRound()
{
    // Within a round the last one shown is no longer in it: only a new round's first
    // draw can meet it.
    std::swap(round_[drawOtherThanLast(round_)], round_.back());
    std::string name = std::move(round_.back());
    round_.pop_back();
    return name;
}

void PictureFolder::drop(const std::string& name)
{
    files_.erase(std::remove(files_.begin(), files_.end(), name), files_.end());
    round_.erase(std::remove(round_.begin(), round_.end(), name), round_.end());
}

} // namespace vistrel
