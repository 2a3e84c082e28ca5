// The artwork under data/: the loading scene's catalogue finds and decodes
// every file through the headless backend, and each file fits the use the
// game makes of it (full-screen pictures at screen size, captions wide enough
// not to overlap their neighbours, the digit sheet's cells, the models' sizes
// against the touch and reach distances, short effects, music of a minute or
// more). Run from the source tree, where data/ is.
#include "core/AssetIndices.h"
#include "core/GameState.h"
#include "assets/LoadingScene.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/mqo/MqoModel.h"
#include "platform/platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string DataFile(const std::string& name)
{
    return std::string(VELORIN_SOURCE_DIR) + "/data/" + name;
}

// The PNG colour type from the IHDR chunk (6: RGBA), or -1.
int PngColourType(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 26> head{};
    if (!file.read(reinterpret_cast<char*>(head.data()), head.size())) return -1;
    const bool png = head[0] == 0x89 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G';
    return png ? head[25] : -1;
}

struct Box {
    Vec3 low{1e9f, 1e9f, 1e9f};
    Vec3 high{-1e9f, -1e9f, -1e9f};
    float radius = 0.0f;          // farthest vertex from the origin
    float radiusXZ = 0.0f;        // farthest vertex from the y axis
    std::size_t triangles = 0;
};

Box Measure(const MqoModel& model)
{
    Box box;
    for (const MqoObject& object : model.objects) {
        box.triangles += object.vertices.size() / 3;
        for (const MqoVertex& v : object.vertices) {
            const Vec3 p = v.position;
            box.low = {std::min(box.low.x, p.x), std::min(box.low.y, p.y), std::min(box.low.z, p.z)};
            box.high = {std::max(box.high.x, p.x), std::max(box.high.y, p.y), std::max(box.high.z, p.z)};
            box.radius = std::max(box.radius, std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z));
            box.radiusXZ = std::max(box.radiusXZ, std::sqrt(p.x * p.x + p.z * p.z));
        }
    }
    return box;
}

class ArtworkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Game.Reset();
        previous = fs::current_path();
        fs::current_path(VELORIN_SOURCE_DIR);
        backend = new HeadlessBackend(1);
        PlatformUseBackend(std::unique_ptr<PlatformBackend>(backend));
        loading = std::make_unique<LoadingScene>();
        LoadingScene::LoadMusic();
    }

    void TearDown() override
    {
        loading.reset();
        Game.Reset();
        PlatformUseBackend(nullptr);
        fs::current_path(previous);
    }

    std::pair<int, int> SizeOf(int image) const
    {
        int height = 0;
        const int width = backend->ImageSize(image, &height).value_or(0);
        return {width, height};
    }

    HeadlessBackend* backend = nullptr;
    std::unique_ptr<LoadingScene> loading;
    fs::path previous;
};

// ---------------------------------------------------------------- pictures

TEST_F(ArtworkTest, EveryPictureAndBackgroundLoads)
{
    for (std::size_t i = 0; i < Game.Images.size(); ++i)
        EXPECT_GE(Game.Images[i], 0) << loading->imageNames[i];
    ASSERT_EQ(Game.Backgrounds.size(), 9u);
    for (std::size_t i = 0; i < Game.Backgrounds.size(); ++i) {
        ASSERT_GE(Game.Backgrounds[i], 0) << "BackGraphic/" << i + 1 << ".jpg";
        EXPECT_EQ(SizeOf(Game.Backgrounds[i]), std::make_pair(1280, 720)) << "BackGraphic/" << i + 1 << ".jpg";
    }
}

TEST_F(ArtworkTest, FullScreenPicturesHaveTheScreensSize)
{
    for (int index : {1, 2, 5, 6})
        EXPECT_EQ(SizeOf(Game.Images[index]), std::make_pair(1280, 720)) << loading->imageNames[index];
    // The logo is drawn at its own size, centred: it must fit the screen.
    const auto [width, height] = SizeOf(Game.Images[logoPicture]);
    EXPECT_GT(width, 0);
    EXPECT_LE(width, 1280);
    EXPECT_LE(height, 720);
}

// Billboards keep the picture's proportions. New Start (500 wide) and Continue
// (300 wide) stand 100 units apart, so (500 + 300) / 2 * h / w must stay below
// 100; the two captions of the cleared screen are 600 wide, also 100 apart.
TEST_F(ArtworkTest, CaptionsAreWideEnoughNotToOverlap)
{
    const auto [newW, newH] = SizeOf(Game.Images[newStartPicture]);
    const auto [contW, contH] = SizeOf(Game.Images[continuedPicture]);
    ASSERT_GT(newW, 0);
    ASSERT_GT(contW, 0);
    EXPECT_LT(250.0 * newH / newW + 150.0 * contH / contW, 100.0);
    const auto [freeW, freeH] = SizeOf(Game.Images[freePlayPicture]);
    const auto [backW, backH] = SizeOf(Game.Images[titleBackPicture]);
    ASSERT_GT(freeW, 0);
    ASSERT_GT(backW, 0);
    EXPECT_LT(300.0 * freeH / freeW + 300.0 * backH / backW, 100.0);
}

TEST_F(ArtworkTest, PicturesDrawnOverOthersCarryAlpha)
{
    for (const char* name : {"Logo.png", "NewStart.png", "Continued.png", "Staff.png", "FreePlay.png",
                             "TitleBack.png", "Num.png"})
        EXPECT_EQ(PngColourType(DataFile(name)), 6) << name;
    EXPECT_EQ(PngColourType(std::string(VELORIN_SOURCE_DIR) + "/platform/sdl/icon.png"), 6);
}

TEST_F(ArtworkTest, DigitSheetIsTenCellsOf100By150)
{
    const int sheet = LoadImageFile(DataFile("Num.png"));
    EXPECT_EQ(SizeOf(sheet), std::make_pair(1000, 150));
    for (int d = 0; d < 10; ++d) {
        ASSERT_GE(Game.DigitImages[d], 0) << d;
        EXPECT_EQ(SizeOf(Game.DigitImages[d]), std::make_pair(100, 150)) << d;
    }
}

// ---------------------------------------------------------------- models

TEST_F(ArtworkTest, ModelsLoadWithTheirFrames)
{
    const std::array<int, 4> frames = {2, 1, 3, 1};   // Player, Obstacle, Goal, Rail
    for (std::size_t i = 0; i < Game.Models.size(); ++i) {
        ASSERT_GE(Game.Models[i], 0) << loading->modelNames[i];
        EXPECT_EQ(backend->ModelFrameCount(Game.Models[i]), frames[i]) << loading->modelNames[i];
    }
    EXPECT_EQ(backend->ModelFrameBlendOf(Game.Models[railModel], 0), ModelBlend::Additive);
}

// The piece touches at radius 30 and reaches the goal with a box of +-60.
TEST_F(ArtworkTest, PlayerFitsItsTouchRadiusAndReachBox)
{
    const auto model = LoadMqoFile(DataFile("Player.mqo"));
    ASSERT_TRUE(model);
    const Box box = Measure(*model);
    EXPECT_GT(box.radiusXZ, 25.0f);
    EXPECT_LT(box.radiusXZ, 36.0f);
    for (float v : {box.low.x, box.low.y, box.low.z}) EXPECT_GE(v, -60.0f);
    for (float v : {box.high.x, box.high.y, box.high.z}) EXPECT_LE(v, 60.0f);
    EXPECT_LE(box.triangles, 600u);
}

// An obstacle is drawn at size / 31 and touches at its size: the model's
// radius is 31.
TEST_F(ArtworkTest, ObstacleHasRadius31)
{
    const auto model = LoadMqoFile(DataFile("Obstacle.mqo"));
    ASSERT_TRUE(model);
    const Box box = Measure(*model);
    EXPECT_NEAR(box.radius, 31.0f, 1.5f);
    EXPECT_LE(box.triangles, 600u);
}

// The goal's face fills most of its 100 x 140 box and stays within it.
TEST_F(ArtworkTest, GoalFaceFitsItsBox)
{
    const auto model = LoadMqoFile(DataFile("Goal.mqo"));
    ASSERT_TRUE(model);
    const Box box = Measure(*model);
    EXPECT_GE(box.high.x - box.low.x, 70.0f);
    EXPECT_LE(box.high.x - box.low.x, 100.0f);
    EXPECT_GE(box.high.y - box.low.y, 100.0f);
    EXPECT_LE(box.high.y - box.low.y, 140.0f);
    EXPECT_LT(box.high.z - box.low.z, 40.0f);
    EXPECT_LE(box.triangles, 600u);
}

// The play scene's goal at x = 450 turns a degree a frame; seen from the camera
// at z = -500 with the 60 degree view of the 16:9 screen, every vertex stays on
// screen at every turn, a few units inside the right edge.
TEST_F(ArtworkTest, GoalShowsWholeAtEveryTurnInPlay)
{
    const auto model = LoadMqoFile(DataFile("Goal.mqo"));
    ASSERT_TRUE(model);
    const float halfHeight = std::tan(1.0471976f / 2.0f);
    const float halfWidth = halfHeight * 1280.0f / 720.0f;
    float widest = 0.0f;   // the largest x / (half the view width) at its depth
    for (int degree = 0; degree < 360; ++degree) {
        const float turn = degree * 0.017453292f;
        for (const MqoObject& object : model->objects)
            for (const MqoVertex& vertex : object.vertices) {
                const Vec3 v = vertex.position;
                const float x = 450.0f + v.x * std::cos(turn) + v.z * std::sin(turn);
                const float z = -v.x * std::sin(turn) + v.z * std::cos(turn);
                const float depth = 500.0f + z;
                widest = std::max(widest, x / (depth * halfWidth));
                EXPECT_LE(std::fabs(v.y), depth * halfHeight);
            }
    }
    EXPECT_LT(widest, 505.0f / 513.0f) << "the goal reaches " << widest * 513.0f << " of the 513 on screen";
}

// Thousands of rail pieces can be on screen, 3 units apart at full speed.
TEST_F(ArtworkTest, RailPieceIsSmallAndCheap)
{
    const auto model = LoadMqoFile(DataFile("Rail.mqo"));
    ASSERT_TRUE(model);
    const Box box = Measure(*model);
    EXPECT_GE(box.high.x - box.low.x, 3.0f);
    EXPECT_LE(box.high.x - box.low.x, 12.0f);
    EXPECT_LE(box.high.y - box.low.y, 12.0f);
    EXPECT_LE(box.triangles, 24u);
    ASSERT_FALSE(model->objects.empty());
    EXPECT_FALSE(model->objects[0].vertices.empty()) << "the first object is the glowing part";
}

// ---------------------------------------------------------------- sounds

TEST_F(ArtworkTest, EffectsAreShort)
{
    const std::array<std::int64_t, 3> longest = {30, 150, 60};   // KeyPush, Clear, Hit, in frames
    for (std::size_t i = 0; i < Game.Effects.size(); ++i) {
        const auto sound = backend->Sound(Game.Effects[i]);
        ASSERT_TRUE(sound) << loading->effectNames[i];
        EXPECT_GT(sound->lengthFrames, 0) << loading->effectNames[i];
        EXPECT_LE(sound->lengthFrames, longest[i]) << loading->effectNames[i];
    }
}

TEST_F(ArtworkTest, MusicTracksLastAMinuteOrMore)
{
    ASSERT_EQ(Game.MusicTracks.size(), 4u);
    for (std::size_t i = 0; i < Game.MusicTracks.size(); ++i) {
        const auto sound = backend->Sound(Game.MusicTracks[i]);
        ASSERT_TRUE(sound) << "Sound/" << i + 1 << ".mp3";
        EXPECT_GE(sound->lengthFrames, 3600) << "Sound/" << i + 1 << ".mp3";
    }
}

TEST_F(ArtworkTest, DataFolderStaysUnder30MB)
{
    std::uintmax_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(std::string(VELORIN_SOURCE_DIR) + "/data"))
        if (entry.is_regular_file()) total += entry.file_size();
    EXPECT_LT(total, 30u * 1000u * 1000u);
}

}  // namespace
