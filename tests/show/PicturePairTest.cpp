// Two portraits shown as one picture on a landscape screen (two landscapes on a portrait
// one), from a folder taken in name order: the pair's halves, the gap, the fill modes
// and the captions, and the picture between them that keeps its turn.
#include "show/FolderPictures.h"
#include "show/PictureCaptions.h"
#include "show/PictureLoad.h"

#include "tests/common/TestFiles.h"
#include "tests/platform/raster/JpegTestEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

constexpr Rgb kRed{220, 30, 30}, kGreen{30, 200, 30}, kBlue{30, 30, 220}, kBlack{0, 0, 0};

bool near(Rgb p, Rgb c)
{
    return std::abs(p.r - c.r) <= 24 && std::abs(p.g - c.g) <= 24 && std::abs(p.b - c.b) <= 24;
}

// How many pixels of `area` are near `colour`, against all of them.
double share(const Bitmap24& b, const Rect& area, Rgb colour)
{
    int hits = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            hits += near(b.pixel(x, y), colour);
    return double(hits) / (area.width() * area.height());
}

// Caption text: near white, which neither picture has (thin letters are not quite white).
bool anyWhite(const Bitmap24& b, const Rect& area)
{
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (const Rgb p = b.pixel(x, y); p.r > 180 && p.g > 180 && p.b > 180)
                return true;
    return false;
}

class PicturePairTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }

    // Files a.jpg, b.jpg, ... of these sizes and colours, taken in name order.
    FolderPictures& folder(const std::vector<std::tuple<int, int, Rgb>>& pictures)
    {
        char name = 'a';
        for (const auto& [width, height, colour] : pictures)
            test::WriteBytes(dir_.file(std::string(1, name++) + ".jpg"),
                             test::EncodeTestJpeg(Bitmap24(width, height, colour), test::JpegKind::Colour));
        pictures_ = std::make_unique<FolderPictures>(1, PictureFolder::Options{false, false, PictureOrder::Name});
        pictures_->folder().scan(dir_.path().string());
        return *pictures_;
    }

    Bitmap24 next(const PictureLoad& load)
    {
        const NextPicture next = pictures_->next(load, buffer_);
        EXPECT_TRUE(next.failures.empty()) << next.failures.front().english();
        return next.picture ? next.picture->bitmap().clone() : Bitmap24();
    }

    static PictureLoad pairing(int width, int height, FillMode fill = FillMode::Letterbox)
    {
        PictureLoad load(true, width, height);
        load.setFill(fill, 15);
        load.setPairs(true);
        return load;
    }

    test::TempDir dir_;
    fs::path start_;
    ReadBuffer buffer_;
    std::unique_ptr<FolderPictures> pictures_;
};

TEST_F(PicturePairTest, TwoPortraitsSideBySideEachFittedToItsHalfAndCaptionedAndTheLandscapeBetweenComesNext)
{
    folder({{300, 400, kRed}, {400, 300, kGreen}, {240, 400, kBlue}, {400, 300, kGreen}});
    PictureLoad load = pairing(640, 360); // 16:9
    load.setCaptions(std::make_shared<PictureCaptions>(std::vector{CaptionField::Name}, CaptionPosition::BottomLeft));

    // Halves of 317 x 360 with 6 pixels between: the 3:4 red one fits 270 x 360, the 3:5
    // blue one 216 x 360, side by side with the gap between, the show centring the pair.
    const Bitmap24 pair = next(load);
    ASSERT_EQ(pair.rect(), (Rect{0, 0, 270 + 6 + 216, 360}));
    EXPECT_GT(share(pair, {0, 0, 270, 300}, kRed), 0.99);
    EXPECT_EQ(share(pair, {270, 0, 276, 360}, kBlack), 1.0) << "the gap";
    EXPECT_GT(share(pair, {276, 0, 492, 300}, kBlue), 0.99);
    // Each half its own caption ("a", "c") in its bottom-left corner.
    EXPECT_TRUE(anyWhite(pair, {0, 330, 40, 360}));
    EXPECT_TRUE(anyWhite(pair, {276, 330, 316, 360}));

    // The landscape passed over comes next, alone, fitted to the whole screen.
    const Bitmap24 landscape = next(load);
    ASSERT_EQ(landscape.rect(), (Rect{0, 0, 480, 360}));
    EXPECT_GT(share(landscape, {0, 0, 480, 330}, kGreen), 0.99);
    EXPECT_EQ(next(load).rect(), (Rect{0, 0, 480, 360})) << "the next landscape";
}

TEST_F(PicturePairTest, APortraitScreenPairsTwoLandscapesOneAboveTheOther)
{
    folder({{400, 300, kRed}, {300, 400, kGreen}, {400, 200, kBlue}});
    // Halves of 360 x 317 with 6 between: 360 x 270 red above 360 x 180 blue.
    const Bitmap24 pair = next(pairing(360, 640));
    ASSERT_EQ(pair.rect(), (Rect{0, 0, 360, 270 + 6 + 180}));
    EXPECT_GT(share(pair, {0, 0, 360, 270}, kRed), 0.99);
    EXPECT_EQ(share(pair, {0, 270, 360, 276}, kBlack), 1.0);
    EXPECT_GT(share(pair, {0, 276, 360, 456}, kBlue), 0.99);
    EXPECT_EQ(next(pairing(360, 640)).rect(), (Rect{0, 0, 360, 480})) << "the portrait between";
}

TEST_F(PicturePairTest, PicturesAtTheirOwnSizeAreNotPaired)
{
    folder({{300, 400, kRed}, {400, 300, kGreen}, {300, 400, kBlue}});
    PictureLoad natural(false, 640, 360);
    natural.setPairs(true);
    EXPECT_EQ(next(natural).rect(), (Rect{0, 0, 300, 360})) << "the red portrait alone, its visible part";
    EXPECT_GT(share(next(natural), {0, 0, 400, 300}, kGreen), 0.99) << "then the landscape";
}

TEST_F(PicturePairTest, FilledHalvesEachCoverTheirOwnHalf)
{
    const Rect left{0, 0, 317, 360}, gap{317, 0, 323, 360}, right{323, 0, 640, 360};
    // Crop: each half all its own picture; blur: its picture in the middle of the half
    // (270 and 216 wide), a blurred copy of the same colour at its sides, nothing black.
    folder({{300, 400, kRed}, {240, 400, kBlue}});
    const Bitmap24 crop = next(pairing(640, 360, FillMode::Crop));
    ASSERT_EQ(crop.rect(), (Rect{0, 0, 640, 360}));
    EXPECT_GT(share(crop, left, kRed), 0.99);
    EXPECT_EQ(share(crop, gap, kBlack), 1.0);
    EXPECT_GT(share(crop, right, kBlue), 0.99);

    const Bitmap24 blur = next(pairing(640, 360, FillMode::Blur));
    ASSERT_EQ(blur.rect(), (Rect{0, 0, 640, 360}));
    EXPECT_GT(share(blur, {24, 0, 294, 360}, kRed), 0.99);
    EXPECT_GT(share(blur, {373, 0, 589, 360}, kBlue), 0.99);
    EXPECT_EQ(share(blur, gap, kBlack), 1.0);
    for (const Rect& side : {Rect{0, 0, 23, 360}, Rect{295, 0, 317, 360}, Rect{323, 0, 372, 360},
                             Rect{590, 0, 640, 360}}) {
        EXPECT_EQ(share(blur, side, kBlack), 0.0) << side.toString();
        const Rgb middle = blur.pixel((side.left + side.right) / 2, 180);
        EXPECT_TRUE(side.left < 317 ? middle.r > middle.b : middle.b > middle.r) << side.toString();
    }
}

} // namespace
} // namespace vistrel
