#include "show/PictureFolder.h"

#include "platform/files/Folder.h"

#include <algorithm>

namespace vistrel {

void PictureFolder::scan(const std::string& folder)
{
    files_.clear();
    if (!Folder::enter(folder))
        return;
    for (std::string& name : Folder::listFiles("."))
        if (Folder::isPictureName(name))
            files_.push_back(std::move(name));
}

std::optional<std::string> PictureFolder::pickNext()
{
    if (files_.empty())
        return std::nullopt;
    const int count = int(files_.size());
    int i = random_.below(count);
    if (count >= 2)
        while (files_[i] == lastFileName_)
            i = random_.below(count);
    lastFileName_ = files_[i];
    return lastFileName_;
}

void PictureFolder::drop(const std::string& name)
{
    files_.erase(std::remove(files_.begin(), files_.end(), name), files_.end());
}

} // namespace vistrel
