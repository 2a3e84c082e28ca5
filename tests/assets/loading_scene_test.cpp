// The loading screen: the loader thread keeps the logo up while the music
// loads, then fades it out over 86 frames whatever the loading took; the main
// thread waits for it, retries when no thread could be started, and the title
// follows after two cleared frames.
#include "assets/LoadingScene.h"
#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "support/TestWorld.h"
#include "title/TitleTestFixture.h"

#include <chrono>
#include <thread>

namespace {

// Keeps every presented frame, from whichever thread presented it, and can
// make the main thread or the loader thread slow at the moments where the
// two meet, to show that the frames do not depend on it.
class RecordingBackend : public HeadlessBackend {
public:
    enum class Slow { Nobody, MainAfterEachLoad, LoaderAtEachTurn };

    explicit RecordingBackend(Slow slow = Slow::Nobody) : HeadlessBackend(7), slow(slow) {}

    struct Shown {
        FrameRecord frame;
        bool byMainThread = false;
    };

    int LoadSoundFile(const std::string& path, int playBuffers) override
    {
        const int handle = HeadlessBackend::LoadSoundFile(path, playBuffers);
        if (slow == Slow::MainAfterEachLoad) Pause();
        return handle;
    }

    void ClearDrawTarget() override
    {
        const bool loader = std::this_thread::get_id() != mainThreadId;
        if (loader && slow == Slow::LoaderAtEachTurn && loaderFrames % loadFrames == 0) Pause();
        HeadlessBackend::ClearDrawTarget();
    }

    void PresentFrame() override
    {
        const bool main = std::this_thread::get_id() == mainThreadId;
        shown.push_back({CurrentFrame(), main});
        if (!main) ++loaderFrames;
        HeadlessBackend::PresentFrame();
    }

    // The logo's blend value on each frame the loader thread presented.
    std::vector<int> LogoAlphas() const
    {
        std::vector<int> alphas;
        for (const Shown& s : shown) {
            if (s.byMainThread) continue;
            const auto blends = s.frame.Calls(CallKind::SetBlend);
            alphas.push_back(blends.empty() ? 9999 : blends.front().blendValue);
        }
        return alphas;
    }

    std::vector<Shown> shown;   // written by one thread at a time, read after the join

private:
    static void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(15)); }

    Slow slow;
    int loaderFrames = 0;
    std::thread::id mainThreadId = std::this_thread::get_id();
};

// 255 for every frame paid by a load, then 252, 249, ... 0, -3.
std::vector<int> ExpectedLogo(int fullFrames)
{
    std::vector<int> alphas(static_cast<std::size_t>(fullFrames), 255);
    for (int alpha = 252; alpha >= -3; alpha -= 3) alphas.push_back(alpha);
    return alphas;
}

class LoadingSceneTest : public TitleTestBase {
protected:
    void SetUp() override
    {
        recorder = new RecordingBackend(SlowParam());
        UseBackend(recorder);
        TitleTestBase::SetUp();
        InstallData();
    }

    virtual RecordingBackend::Slow SlowParam() const { return RecordingBackend::Slow::Nobody; }

    RecordingBackend* recorder = nullptr;
};

TEST_F(LoadingSceneTest, LogoStaysUpWhileTheMusicLoadsThenFadesOver86Frames)
{
    LoadingScene loading;
    const int logo = Game.Images[logoPicture];
    ASSERT_NE(logo, -1);
    loading.Run();

    EXPECT_EQ(recorder->LogoAlphas(), ExpectedLogo(4 * recorder->loadFrames));
    for (const auto& shown : recorder->shown) {
        const auto& calls = shown.frame.calls;
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0].kind, CallKind::ClearDrawTarget);
        EXPECT_EQ(calls[1].blendMode, BlendMode::Alpha);
        EXPECT_EQ(calls[2].kind, CallKind::BlitRotated);
        EXPECT_EQ(calls[2].handle, logo);
        EXPECT_EQ(calls[2].x1, 640);
        EXPECT_EQ(calls[2].y1, 360);
        EXPECT_EQ(calls[2].scale, 1.0);
        EXPECT_EQ(calls[2].angle, 0.0);
        EXPECT_TRUE(calls[2].transparent);
        EXPECT_FALSE(calls[2].flip);
        EXPECT_EQ(calls[3].blendMode, BlendMode::None);
    }
    // The last frame draws the logo invisible: -3 is clamped to 0.
    EXPECT_EQ(recorder->shown.back().frame.calls[2].activeBlendValue, 0);

    EXPECT_EQ(Game.SceneState, createTitleScene);
    EXPECT_TRUE(Game.LogoDone);
    EXPECT_EQ(Game.LogoAlpha, -3);
    EXPECT_FALSE(Game.LoadingInProgress);
    EXPECT_EQ(Game.LoadingLock, nullptr);
    EXPECT_EQ(loading.thread.handle, 0);
    ASSERT_EQ(Game.MusicTracks.size(), 4u);
    for (const int track : Game.MusicTracks) EXPECT_NE(track, -1);
}

TEST_F(LoadingSceneTest, AnInstantLoadStillShowsTheWholeFade)
{
    recorder->loadFrames = 0;
    LoadingScene loading;
    loading.Run();
    EXPECT_EQ(recorder->LogoAlphas(), ExpectedLogo(0));
    EXPECT_EQ(Game.SceneState, createTitleScene);
}

TEST_F(LoadingSceneTest, WithoutAThreadTheMusicLoadsOnceAndTheNextFrameTriesAgain)
{
    recorder->FailThreadStarts(1);
    LoadingScene loading;
    loading.Run();
    EXPECT_TRUE(recorder->shown.empty());
    EXPECT_EQ(Game.SceneState, loadingScene);
    EXPECT_FALSE(Game.LogoDone);
    EXPECT_FALSE(Game.LoadingInProgress);
    EXPECT_EQ(Game.LoadingLock, nullptr);
    EXPECT_EQ(Game.MusicTracks.size(), 4u);

    // The thread that starts now finds the music loaded and fades at once.
    loading.Run();
    EXPECT_EQ(recorder->LogoAlphas(), ExpectedLogo(0));
    EXPECT_EQ(Game.SceneState, createTitleScene);
    EXPECT_EQ(Game.MusicTracks.size(), 4u);
    EXPECT_EQ(Game.LoadingLock, nullptr);
}

// Slowing either thread where they meet changes nothing on screen.
class LoadingTimingTest : public LoadingSceneTest,
                          public ::testing::WithParamInterface<RecordingBackend::Slow> {
protected:
    RecordingBackend::Slow SlowParam() const override { return GetParam(); }
};

TEST_P(LoadingTimingTest, ShowsTheSameFramesHoweverLongLoadingTakes)
{
    LoadingScene loading;
    loading.Run();
    EXPECT_EQ(recorder->LogoAlphas(), ExpectedLogo(4 * recorder->loadFrames));
    EXPECT_EQ(Game.SceneState, createTitleScene);
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingTimingTest,
                         ::testing::Values(RecordingBackend::Slow::Nobody,
                                           RecordingBackend::Slow::MainAfterEachLoad,
                                           RecordingBackend::Slow::LoaderAtEachTurn),
                         [](const auto& info) {
                             switch (info.param) {
                             case RecordingBackend::Slow::MainAfterEachLoad: return std::string("SlowMainThread");
                             case RecordingBackend::Slow::LoaderAtEachTurn: return std::string("SlowLoaderThread");
                             default: return std::string("NoDelay");
                             }
                         });

// ---------------------------------------------------------------- through the App

TEST_F(LoadingSceneTest, TwoClearedFramesLieBetweenTheLogoAndTheTitle)
{
    App app;
    Frame(app);
    EXPECT_EQ(Game.SceneState, createTitleScene);
    Frame(app);
    EXPECT_EQ(Game.SceneState, titleScene);
    Frame(app);

    const auto& shown = recorder->shown;
    ASSERT_GE(shown.size(), 4u);
    const auto& lastLogo = shown[shown.size() - 4];
    EXPECT_FALSE(lastLogo.byMainThread);
    EXPECT_EQ(lastLogo.frame.Calls(CallKind::SetBlend).front().blendValue, -3);
    for (std::size_t i = shown.size() - 3; i < shown.size() - 1; ++i) {
        EXPECT_TRUE(shown[i].byMainThread);
        EXPECT_EQ(shown[i].frame.DrawCount(), 0) << "frame " << i;
    }
    EXPECT_GT(shown.back().frame.Calls(CallKind::BlitStretched).size(), 0u);  // the title picture
}

TEST_F(LoadingSceneTest, EscHeldThroughLoadingClosesOnTheTitlesFirstUpdate)
{
    Hold(Keys({KeyEscape}));
    App app;
    Frame(app);
    EXPECT_TRUE(Game.QuitRequested);
    EXPECT_EQ(Game.SceneState, createTitleScene);
    Frame(app);
    EXPECT_EQ(Game.SceneState, titleScene);
    Frame(app);
    EXPECT_EQ(Game.SceneState, closingScene);
}

TEST_F(LoadingSceneTest, EscReleasedBeforeLoadingEndsIsForgotten)
{
    App app;
    Frame(app);  // loading: Esc is not down when the call returns
    Frame(app);
    Frame(app);
    EXPECT_FALSE(Game.QuitRequested);
    EXPECT_EQ(Game.SceneState, titleScene);
}

// ---------------------------------------------------------------- the loader's report

// The last line a load wrote on standard error.
std::string LastLine(const std::string& err)
{
    const std::size_t end = err.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const std::size_t start = err.rfind('\n', end);
    return err.substr(start == std::string::npos ? 0 : start + 1, end + 1 - (start == std::string::npos ? 0 : start + 1));
}

TEST_F(LoadingSceneTest, OneLineAtTheEndNamesEveryFileThatDidNotLoad)
{
    ::testing::internal::CaptureStderr();
    LoadingScene loading;
    loading.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(LastLine(err), "velorin: 19 of 30 files in data/ did not load: Staff.png Clear.jpg FreePlay.png "
                             "TitleBack.png Num.png Obstacle.mqo Goal.mqo Rail.mqo BackGraphic/1.jpg "
                             "BackGraphic/2.jpg BackGraphic/3.jpg BackGraphic/4.jpg BackGraphic/5.jpg "
                             "BackGraphic/6.jpg BackGraphic/7.jpg BackGraphic/8.jpg BackGraphic/9.jpg "
                             "Clear.mp3 Hit.wav");
    // Before it, one line per file with the reason; the game goes on to the title.
    EXPECT_NE(err.find("velorin: cannot load data/Goal.mqo: No such file or directory\n"), std::string::npos) << err;
    EXPECT_EQ(Game.SceneState, createTitleScene);
}

TEST_F(LoadingSceneTest, NothingIsSaidWhenEveryFileLoads)
{
    std::filesystem::remove_all(directory / "data");
    LinkOrCopyFolder(std::string(VELORIN_SOURCE_DIR) + "/data", directory / "data");
    ::testing::internal::CaptureStderr();
    LoadingScene loading;
    loading.Run();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(Game.SceneState, createTitleScene);
}

// ---------------------------------------------------------------- files fetched while the logo shows

// A backend that fetches its files while the logo shows, as the page does:
// its handles come before the files, and AwaitLoad tells how each turned out.
class FetchingBackend : public RecordingBackend {
public:
    int AwaitLoad(int handle) override
    {
        awaited.push_back(handle);
        logoUpWhileAwaiting = logoUpWhileAwaiting && Game.LoadingInProgress;
        return handle == lost ? -1 : handle;
    }

    std::vector<int> awaited;
    bool logoUpWhileAwaiting = true;
    int lost = -2;               // the handle whose file never arrives
};

class FetchingLoadingTest : public TitleTestBase {
protected:
    void SetUp() override
    {
        fetcher = new FetchingBackend();
        UseBackend(fetcher);
        TitleTestBase::SetUp();
        LinkOrCopyFolder(GameDataFolder(), directory / "data");
    }

    FetchingBackend* fetcher = nullptr;
};

TEST_F(FetchingLoadingTest, EveryFileIsAwaitedWithTheLogoUpAndOneThatNeverCameIsMissing)
{
    LoadingScene loading;
    fetcher->lost = Game.Backgrounds[4];
    ::testing::internal::CaptureStderr();
    loading.Run();
    const std::string err = ::testing::internal::GetCapturedStderr();

    // Each of the 39 handles (the digits' ten among them) once, the logo's first, the music's included.
    ASSERT_EQ(fetcher->awaited.size(), 9u + 10u + 4u + 9u + 3u + 4u);
    EXPECT_EQ(fetcher->awaited.front(), Game.Images[logoPicture]);
    EXPECT_EQ(fetcher->awaited.back(), Game.MusicTracks[3]);
    EXPECT_TRUE(fetcher->logoUpWhileAwaiting) << "the fade waits for every file";
    EXPECT_EQ(Game.Backgrounds[4], -1);
    EXPECT_EQ(LastLine(err), "velorin: 1 of 30 files in data/ did not load: BackGraphic/5.jpg");
    // The same frames as ever: the logo for the music's loads, then the whole fade.
    EXPECT_EQ(fetcher->LogoAlphas(), ExpectedLogo(4 * fetcher->loadFrames));
    EXPECT_EQ(Game.SceneState, createTitleScene);
}

}  // namespace
