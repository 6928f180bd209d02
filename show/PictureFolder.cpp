/*
 * Gathers picture names from a background scan and picks the next one to show. takeFound moves new
 * names into files_, hands them to the dating thread and, when shuffling, adds them to the current
 * round. pickNext calls it first without waiting, then chooses by name, by date, by today's date
 * or at random, and waits only while it has nothing to choose from. The last name shown, kept
 * between picks, is what the ordered picks continue from and the random ones avoid.
 */
#include "show/PictureFolder.h"

#include "platform/files/Folder.h"
#include "platform/files/FolderScan.h"
#include "platform/files/FoundFiles.h"
#include "show/PictureDates.h"

#include <algorithm>

namespace vistrel {

PictureFolder::PictureFolder(Random& random) : random_(random) {}

// options_.shuffle is rewritten from the order: on for OnThisDay, off for Name and Date, as given
// otherwise. The rest of the class tests it alone to know whether round_ is in use.
PictureFolder::PictureFolder(Random& random, Options options) : options_(std::move(options)), random_(random)
{
    // On this day the rest comes in rounds.
    options_.shuffle = options_.order == PictureOrder::OnThisDay
                    || (options_.shuffle && options_.order != PictureOrder::Name && options_.order != PictureOrder::Date);
}

// Defined here, where FolderScan is a complete type, because unique_ptr needs that to delete it.
PictureFolder::~PictureFolder() = default;

void PictureFolder::scan(const std::string& folder)
{
    auto found = std::make_shared<FoundFiles>();
    drawFrom(found);
    // Once the folder is the current directory, scanning "." gives names relative to it. If it
    // cannot be entered, finish() marks the list as ended, so files() and pickNext do not wait for
    // a scan that was not started.
    if (Folder::enter(folder))
        scan_ = std::make_unique<FolderScan>(".", options_.recursive, std::move(found));
    else
        found->finish();
}

void PictureFolder::drawFrom(std::shared_ptr<FoundFiles> found)
{
    // The old scan goes before its list is replaced. lastFileName_ is kept, so the first pick from
    // a new source still takes account of the last picture shown.
    scan_.reset();
    found_ = std::move(found);
    scanEnded_ = false;
    files_.clear();
    round_.clear();
}

const std::vector<std::string>& PictureFolder::files()
{
    // scanEnded_ starts out true, so without a source this returns an empty list at once. The
    // reference is to files_ itself, which later picks and drops change.
    while (!scanEnded_)
        takeFound(true);
    return files_;
}

void PictureFolder::takeFound(bool wait)
{
    if (scanEnded_)
        return;
    // Marks where the new names begin, so that dating and the round get just those and not the
    // ones already known.
    const std::size_t known = files_.size();
    scanEnded_ = found_->take(files_, wait);
    if (options_.dates && files_.size() > known)
        options_.dates->add({files_.begin() + std::ptrdiff_t(known), files_.end()});
    // Pictures found while a round is on join it.
    if (options_.shuffle)
        round_.insert(round_.end(), files_.begin() + std::ptrdiff_t(known), files_.end());
    if (scanEnded_)
        scan_.reset();
}

std::optional<std::string> PictureFolder::pickNext()
{
    takeFound(false);
    if (options_.order == PictureOrder::Name)
        return pickByName();
    // Without dates, Date falls through to independent random draws and OnThisDay to plain rounds.
    if (options_.order == PictureOrder::Date && options_.dates)
        return pickByDate();
    std::vector<std::string>& pool = options_.shuffle ? round_ : files_;
    // While the scan goes on, an empty round waits for new pictures instead of starting over. A
    // new round begins from all files only when the scan has ended.
    while (pool.empty() && !scanEnded_)
        takeFound(true);
    if (options_.shuffle && round_.empty())
        round_ = files_;
    if (files_.empty())
        return std::nullopt;
    if (options_.order == PictureOrder::OnThisDay && options_.dates)
        lastFileName_ = pickOnThisDay();
    else
        lastFileName_ = options_.shuffle ? drawFromRound() : files_[drawOtherThanLast(files_)];
    return lastFileName_;
}

std::optional<std::string> PictureFolder::pickByName()
{
    while (files_.empty() && !scanEnded_)
        takeFound(true);
    if (files_.empty())
        return std::nullopt;
    // The first after the last shown, else the first of all (round again).
    const std::string* next = nullptr;
    // files_ is in the order of the scan, so one pass finds both the smallest name and the
    // smallest above the last shown. With "img10" and "img2", "img2" is followed by "img10", then
    // by "img2" again.
    const std::string* first = &files_.front();
    for (const std::string& name : files_) {
        if (naturalLess(name, *first))
            first = &name;
        if (naturalLess(lastFileName_, name) && (!next || naturalLess(name, *next)))
            next = &name;
    }
    lastFileName_ = next ? *next : *first;
    return lastFileName_;
}

std::optional<std::string> PictureFolder::pickByDate()
{
    while (files_.empty() && !scanEnded_)
        takeFound(true);
    if (files_.empty())
        return std::nullopt;
    using Key = std::pair<std::int64_t, const std::string*>;
    // Pictures with the same date are ordered by name, so those taken in the same second still
    // have a fixed place.
    auto less = [](const Key& a, const Key& b) {
        return a.first != b.first ? a.first < b.first : naturalLess(*a.second, *b.second);
    };
    std::optional<Key> next, first;
    // lastDate_ starts at -1, below even the 0 given to a file that could not be read, so the
    // first dated pick is the oldest.
    const Key last{lastDate_, &lastFileName_};
    for (const std::string& name : files_) {
        const std::optional<std::int64_t> date = options_.dates->dateOf(name);
        if (!date)
            continue; // placed once its date is known
        const Key key{*date, &name};
        if (!first || less(key, *first))
            first = key;
        if (less(last, key) && (!next || less(key, *next)))
            next = key;
    }
    // lastDate_ is left alone here, so the date order is not moved on by a random pick.
    if (!first) {
        // Nothing dated yet: one at random meanwhile.
        lastFileName_ = files_[drawOtherThanLast(files_)];
        return lastFileName_;
    }
    const Key chosen = next ? *next : *first;
    lastDate_ = chosen.first;
    lastFileName_ = *chosen.second;
    return lastFileName_;
}

std::string PictureFolder::pickOnThisDay()
{
    const int monthDay = monthDayOf(options_.today), year = yearOf(options_.today);
    std::size_t best = round_.size();
    std::int64_t bestDate = 0;
    for (std::size_t i = 0; i < round_.size(); ++i) {
        const std::optional<std::int64_t> date = options_.dates->dateOf(round_[i]);
        // Takes the same month and day in an earlier year, the latest year first: 2020 before
        // 2015. An index of round_.size() means none found so far; pictures not yet dated are
        // passed over.
        if (date && monthDayOf(*date) == monthDay && yearOf(*date) < year && (best == round_.size() || *date > bestDate)) {
            best = i;
            bestDate = *date;
        }
    }
    if (best == round_.size())
        return drawFromRound();
    // Swapped to the end so that removing it shifts nothing; the order within round_ carries no
    // meaning.
    std::swap(round_[best], round_.back());
    std::string name = std::move(round_.back());
    round_.pop_back();
    return name;
}

bool naturalLess(const std::string& a, const std::string& b)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            std::size_t ei = i, ej = j;
            while (ei < a.size() && digit(a[ei]))
                ++ei;
            while (ej < b.size() && digit(b[ej]))
                ++ej;
            // Leading zeros are skipped but one digit is kept, so "007" counts as "7" and "000" as
            // "0".
            std::size_t si = i, sj = j;
            while (si + 1 < ei && a[si] == '0')
                ++si;
            while (sj + 1 < ej && b[sj] == '0')
                ++sj;
            // With zeros gone, the longer run is the larger number, and equal lengths compare as
            // text. Nothing is converted, so long runs cannot overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj;
            if (const int c = a.compare(si, ei - si, b, sj, ej - sj); c != 0)
                return c < 0;
            i = ei;
            j = ej;
            continue;
        }
        if (a[i] != b[j])
            return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    // One name is used up here, so the one with nothing left comes first: "a" before "a1".
    return a.size() - i < b.size() - j;
}

std::size_t PictureFolder::drawOtherThanLast(const std::vector<std::string>& names)
{
    // `names` must not be empty, and with two or more entries it must hold a name other than the
    // last, or the redraw would not end.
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
    // files_ feeds the later rounds and round_ the current one, so the name has to leave both.
    files_.erase(std::remove(files_.begin(), files_.end(), name), files_.end());
    round_.erase(std::remove(round_.begin(), round_.end(), name), round_.end());
}

} // namespace vistrel
