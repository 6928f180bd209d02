#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The shape of a picture (upright) or of a screen.
enum class PictureShape { Unknown, Landscape, Portrait, Square };

PictureShape shapeOf(int width, int height);

// One picture of a show's sequence before it is decoded: an archive's record, or a
// folder's file. Equal entries are the same picture.
struct PictureEntry {
    int index = 0;
    std::string name;

    bool operator==(const PictureEntry&) const = default;
};

// What one screen asks of the sequence.
struct ScreenAsk {
    PictureShape screen = PictureShape::Unknown;
    // Two pictures of the other shape shown as one (portraits on a landscape screen,
    // landscapes on a portrait one).
    bool pairs = false;
    // Pictures of the screen's own shape come first (several screens share the sequence).
    bool matchShape = false;
};

// Chooses what a screen shows next from the sequence, looking a few pictures ahead
// when it pairs or matches shapes; otherwise it takes the sequence as it comes, one
// picture at a time, reading nothing ahead.
//
// Pictures looked at but not taken stay in their order for the next choice: a picture
// between the two of a pair keeps its turn, and a picture a screen passed over for
// one of its own shape goes to whichever screen takes next, so none waits for ever.
class PictureLookahead {
public:
    // How far past a picture the choice looks for its partner or for a better shape.
    static constexpr int kAhead = 10;

    // The next entry of the sequence; nothing when it has none.
    using Pull = std::function<std::optional<PictureEntry>()>;
    // An entry's shape (its header read); Unknown when it cannot be told.
    using ShapeOf = std::function<PictureShape(const PictureEntry&)>;

    PictureLookahead(Pull pull, ShapeOf shape);

    // The picture for a screen asking `ask`, or the two of a pair; empty when the
    // sequence has none.
    std::vector<PictureEntry> choose(const ScreenAsk& ask);

    // Drops every entry of `entry`'s picture from those held back (it failed to load).
    void forget(const PictureEntry& entry);

private:
    struct Waiting {
        PictureEntry entry;
        std::optional<PictureShape> shape; // read once, when first needed
        bool passedOver = false;
    };

    // The waiting entry at `position`, pulled from the sequence when needed; null past
    // its end.
    Waiting* at(std::size_t position);
    PictureShape shapeAt(std::size_t position);
    // Where the screen's picture is: a picture passed over before, else within reach
    // the first of the screen's shape (or of the shape it pairs), else the first.
    std::size_t firstFor(const ScreenAsk& ask);
    // Where the partner of the picture at `first` is, when there is one within reach.
    std::optional<std::size_t> partnerOf(std::size_t first, PictureShape pairing);
    PictureEntry takeAt(std::size_t position);

    Pull pull_;
    ShapeOf shape_;
    std::deque<Waiting> waiting_;
};

// The shape a screen of `screen`'s shape pairs; Unknown for one that pairs none.
PictureShape pairedShapeFor(PictureShape screen);

} // namespace vistrel
