// The headless backend: real file checks, sounds on the frame clock, the
// player's volumes beside the game's, the recording of draws (frames shown
// aside too, off the clock), and handles of -1 doing nothing.
#include "platform/PlayerScreen.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Calls the platform's free functions as the game does and reads the outcome back through
// `backend`, which keeps the sounds, the recorded draws and the frame clock. Sounds are timed in
// presented frames, so a test steps the clock with Frames and checks both the last frame a sound
// plays and the one where it is over. Presenting also closes the current draw record, so draws are
// read from CurrentFrame before it and from LastFrame after it. The threaded test shares two
// globals with the thread it starts and has to reset them first.
class Headless : public HeadlessTest {
protected:
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i) PresentFrame();
    }
    // Holds the data/ files that the tests name by relative path. As a member of the fixture it
    // lasts for one test, and goes before the HeadlessTest base does.
    ScopedWorkDir dir{FixtureDataFolder()};
};

TEST_F(Headless, HandlesOnlyForFilesThatReallyLoad)
{
    EXPECT_NE(LoadImageFile("data/Logo.png"), -1);
    EXPECT_NE(LoadImageFile("data/Clear.jpg"), -1);
    EXPECT_EQ(LoadImageFile("data/BackGraphic/9.jpg"), -1) << "not a picture";
    // A missing file gives the same -1 as one that will not decode; the caller cannot tell them
    // apart.
    EXPECT_EQ(LoadImageFile("data/none.png"), -1);
    EXPECT_NE(LoadModelFile("data/Player.mqo"), -1);
    EXPECT_EQ(LoadModelFile("data/Goal.mqo"), -1) << "not a model";
    // The same file loaded as a picture above: what counts is whether this loader can read it, not
    // whether it exists.
    EXPECT_EQ(LoadModelFile("data/Logo.png"), -1);
    EXPECT_NE(LoadSoundFile("data/Hit.wav", 3), -1);
    EXPECT_NE(LoadSoundFile("data/KeyPush.mp3", 3), -1);
    EXPECT_EQ(LoadSoundFile("data/Player.mqo", 3), -1) << "not a sound";
}

TEST_F(Headless, GridCellsComeLeftToRightAndOnlyWhenThePictureHoldsThem)
{
    int cells[10];
    // Ten cells in 10 columns and 1 row, each 100 by 150, so the picture must be at least 1000
    // wide. The call itself returns 0 for success; the handles go into the array.
    ASSERT_EQ(LoadImageGrid("data/Num.png", 10, 10, 1, 100, 150, cells), 0);
    for (int i = 1; i < 10; ++i) EXPECT_EQ(cells[i], cells[i - 1] + 1);
    int tooBig[10];
    // One pixel more per cell needs 10 * 101 = 1010 across, which the picture does not have.
    EXPECT_EQ(LoadImageGrid("data/Num.png", 10, 10, 1, 101, 150, tooBig), -1);
    // The array was left uninitialised, so this also shows that a refused grid writes -1 into
    // every cell rather than leaving it untouched.
    for (const int cell : tooBig) EXPECT_EQ(cell, -1);
}

TEST_F(Headless, SoundPlaysForItsLengthOnTheFrameClock)
{
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    const std::int64_t length = backend->Sound(hit)->lengthFrames;
    // 30 frames for half a second: the clock counts 60 frames to the second.
    EXPECT_EQ(length, 30) << "half a second";
    EXPECT_EQ(SoundIsPlaying(hit), 0);
    SoundPlay(hit, PlayMode::Once);
    EXPECT_EQ(backend->CurrentFrame().soundsStarted, std::vector<std::string>{"Hit.wav"});
    Frames(29);
    EXPECT_EQ(SoundIsPlaying(hit), 1);
    Frames(1);
    EXPECT_EQ(SoundIsPlaying(hit), 0);
}

// The plays start at frames 0, 10 and 20 and so end at 30, 40 and 50. At frame 35 two of them
// still sound; the fourth play starts there and ends at 65, which the last two checks bracket at
// 64 and 65.
TEST_F(Headless, ThreeBuffersSoundTogetherAndAFourthPlayCutsTheFirst)
{
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    SoundPlay(hit, PlayMode::Once);
    Frames(10);
    SoundPlay(hit, PlayMode::Once);
    Frames(10);
    SoundPlay(hit, PlayMode::Once);
    Frames(15);
    EXPECT_EQ(SoundIsPlaying(hit), 1) << "the second and third still sound";
    SoundPlay(hit, PlayMode::Once);   // takes the first buffer again
    Frames(29);
    EXPECT_EQ(SoundIsPlaying(hit), 1);
    Frames(1);
    EXPECT_EQ(SoundIsPlaying(hit), 0);
    // Counts every start, not the buffers in use.
    EXPECT_EQ(backend->Sound(hit)->plays, 4);
}

TEST_F(Headless, LoopedSoundPlaysUntilStopped)
{
    const int music = LoadSoundFile("data/Sound/1.mp3", 3);
    SoundPlay(music, PlayMode::Loop);
    Frames(10000);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    SoundStop(music);
    EXPECT_EQ(SoundIsPlaying(music), 0);
}

// An 11-second tone: long enough to be streamed, as the music is.
const std::string longTone = std::string(VELORIN_SOURCE_DIR) + "/tests/fixtures/sdl/long_tone.mp3";

// The player's volumes stay apart from the game's: the game's volume reads
// back as it asked, and what is heard is that under the player's, for the
// sounds set before the change and for later calls alike.
TEST_F(Headless, PlayerVolumesLieOnTopOfTheGamesAndReachAllSounds)
{
    // An absolute path, since the tone lies outside the work folder's data/.
    const int music = LoadSoundFile(longTone, 3);
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    SoundVolume(150, music);
    SoundVolume(150, hit);
    SoundPlay(music, PlayMode::Loop);
    EXPECT_EQ(backend->HeardLevel(music), 98) << "full by default: the game's level";

    PlatformSetPlayerVolumes(PlayerVolumes{50, 20, false});
    EXPECT_EQ(backend->CurrentPlayerVolumes(), (PlayerVolumes{50, 20, false}));
    EXPECT_EQ(backend->Sound(music)->volume, 150);
    EXPECT_EQ(backend->Sound(hit)->volume, 150);
    // The streamed tone follows the first player volume: 98 * 50% = 49.
    EXPECT_EQ(backend->HeardLevel(music), 49);
    // The effect follows the second: 98 * 20% = 19.6, rounded to 20. It was never played, so the
    // level comes from the settings alone.
    EXPECT_EQ(backend->HeardLevel(hit), 20);

    SoundVolume(64, music);   // the game fades on
    EXPECT_EQ(backend->Sound(music)->volume, 64);
    EXPECT_EQ(backend->HeardLevel(music), 32);

    PlatformSetPlayerVolumes(PlayerVolumes{50, 20, true});
    EXPECT_EQ(backend->HeardLevel(music), 0);
    EXPECT_EQ(backend->HeardLevel(hit), 0);
    EXPECT_EQ(backend->Sound(music)->volume, 64);
    EXPECT_EQ(SoundIsPlaying(music), 1) << "muted, but it plays on";
    // No value at all, which keeps "no such sound" apart from a muted sound's 0.
    EXPECT_EQ(backend->HeardLevel(-1), std::nullopt);
}

TEST_F(Headless, LongSoundsAreStreamedAndMeasuredFromTheirFile)
{
    const int music = LoadSoundFile(longTone, 3);
    ASSERT_NE(music, -1);
    EXPECT_TRUE(backend->Sound(music)->streamed);
    // 11.16 * 60 = 669.6, rounded to 670, so the sound still plays after 669 frames and is over
    // one later.
    EXPECT_EQ(backend->Sound(music)->lengthFrames, 670) << "11.16 s as the file gives it";
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    EXPECT_FALSE(backend->Sound(hit)->streamed);

    SoundPlay(music, PlayMode::Once);
    Frames(669);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    Frames(1);
    EXPECT_EQ(SoundIsPlaying(music), 0);

    SoundPlay(music, PlayMode::Loop);
    // Nearly three lengths of the tone (3 * 670 = 2010), well past where a single play would end.
    Frames(2000);
    EXPECT_EQ(SoundIsPlaying(music), 1);
    SoundVolume(-20, music);
    EXPECT_EQ(backend->Sound(music)->volume, -20);
    EXPECT_EQ(SoundIsPlaying(music), 1) << "silent, but it plays on";
    SoundStop(music);
    EXPECT_EQ(SoundIsPlaying(music), 0);
}

// Loading one file twice gives two sounds with their own state, which lets one stream replace the
// other here.
TEST_F(Headless, AStreamedSoundStopsTheOtherStreamButNoEffect)
{
    const int first = LoadSoundFile(longTone, 3);
    const int second = LoadSoundFile(longTone, 3);
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    SoundPlay(first, PlayMode::Loop);
    SoundPlay(hit, PlayMode::Once);
    EXPECT_EQ(SoundIsPlaying(first), 1) << "effects play beside the music";
    SoundPlay(second, PlayMode::Loop);
    EXPECT_EQ(SoundIsPlaying(first), 0);
    EXPECT_EQ(SoundIsPlaying(second), 1);
    EXPECT_EQ(SoundIsPlaying(hit), 1);
    // Playing a stream again starts it over: it still plays once.
    SoundPlay(second, PlayMode::Once);
    SoundStop(second);
    EXPECT_EQ(SoundIsPlaying(second), 0);
    EXPECT_EQ(backend->Sound(second)->plays, 2);
}

// -1 is what a failed load returns, so a caller may pass it on unchecked: nothing is recorded and
// nothing starts.
TEST_F(Headless, HandleMinusOneDoesNothingAnywhere)
{
    SetBlend(BlendMode::Alpha, 100);
    BlitStretched(0, 0, 10, 10, -1, true);
    BlitRotated(0, 0, 1.0, 0.0, -1, true, false);
    BlitBillboard({}, 0.5f, 0.5f, 10, 0, -1, true, false);
    ModelPosition(-1, {});
    ModelOpacity(-1, 0.5f);
    ModelFrameBlend(-1, 0, ModelBlend::Additive);
    ModelDraw(-1);
    SoundPlay(-1, PlayMode::Loop);
    SoundVolume(100, -1);
    SoundStop(-1);
    EXPECT_EQ(SoundIsPlaying(-1), 0);
    EXPECT_EQ(backend->CurrentFrame().DrawCount(), 0);
    EXPECT_TRUE(backend->CurrentFrame().soundsStarted.empty());
}

TEST_F(Headless, RecordsDrawsWithTheBlendAndTransformInForce)
{
    const int logo = LoadImageFile("data/Logo.png");
    const int model = LoadModelFile("data/Player.mqo");
    SetBlend(BlendMode::Alpha, 300);
    BlitRotated(640, 360, 0.5, 0.0, logo, true, false);
    // Changed after the blit on purpose: the recorded call must keep the blend that held when it
    // was drawn.
    SetBlend(BlendMode::None, 0);
    ModelPosition(model, {1, 2, 3});
    ModelOpacity(model, -0.4f);
    ModelDraw(model);
    const FrameRecord& frame = backend->CurrentFrame();
    // Only the blit and the model draw count; setting blend, position or opacity does not.
    EXPECT_EQ(frame.DrawCount(), 2);
    const RecordedCall blit = frame.Calls(CallKind::BlitRotated).at(0);
    EXPECT_EQ(blit.activeBlendValue, 255) << "clamped";
    EXPECT_EQ(blit.x1, 640);
    EXPECT_DOUBLE_EQ(blit.scale, 0.5);
    const RecordedCall draw = frame.Calls(CallKind::ModelDraw).at(0);
    EXPECT_FLOAT_EQ(draw.modelPosition.y, 2);
    EXPECT_FLOAT_EQ(draw.modelOpacity, 0.0f) << "clamped";
    PresentFrame();
    EXPECT_EQ(backend->LastFrame().DrawCount(), 2);
    EXPECT_EQ(backend->CurrentFrame().DrawCount(), 0);
    EXPECT_EQ(backend->FrameClock(), 1);
}

// The settings screen's frames: shown (their draws end as a frame's do) but
// off the frame clock, so a sound the game started plays on only with its frames.
TEST_F(Headless, AsideFramesEndTheirDrawsButLeaveTheFrameClockAndSounds)
{
    const int logo = LoadImageFile("data/Logo.png");
    const int hit = LoadSoundFile("data/Hit.wav", 3);
    SoundPlay(hit, PlayMode::Once);
    // One frame short of the sound's 30, so a single aside frame reaching the clock would end it.
    Frames(29);
    for (int frame = 0; frame < 100; ++frame) {
        BlitRotated(640, 360, 1.0, 0.0, logo, true, false);
        PlatformPresentAsideFrame();
    }
    // One draw, not 100: each aside frame closes its own record.
    EXPECT_EQ(backend->LastFrame().DrawCount(), 1);
    EXPECT_EQ(backend->CurrentFrame().DrawCount(), 0);
    EXPECT_EQ(backend->FrameClock(), 29);
    EXPECT_EQ(SoundIsPlaying(hit), 1);
    Frames(1);
    EXPECT_EQ(SoundIsPlaying(hit), 0);
}

TEST_F(Headless, AnyInputIgnoresCapsLockButSeesClicksAndPads)
{
    Hold({KeyCapsLock});
    EXPECT_EQ(AnyInputDown(InputKeys | InputPads | InputMouse), 0);
    Hold({KeySpace});
    EXPECT_EQ(AnyInputDown(InputKeys), 1);
    InputState click;
    click.mouseDown = true;
    backend->SetInput(click);
    // SetInput replaces the whole state, so the space key held before no longer counts.
    EXPECT_EQ(AnyInputDown(InputKeys | InputPads), 0);
    EXPECT_EQ(AnyInputDown(InputMouse), 1);
    InputState pad;
    pad.stickX = -400;
    backend->SetInput(pad);
    EXPECT_EQ(AnyInputDown(InputPads), 1);
}

TEST_F(Headless, SameSeedSameRandomSequence)
{
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(RandomInclusive(1000));
    PlatformUseBackend(std::make_unique<HeadlessBackend>(1));
    // The fixture's pointer meant the backend just replaced, so nothing may go through it from
    // here on.
    backend = nullptr;
    std::vector<int> second;
    for (int i = 0; i < 20; ++i) second.push_back(RandomInclusive(1000));
    EXPECT_EQ(first, second);
    EXPECT_EQ(RandomInclusive(0), 0);
}

TEST_F(Headless, VectorLengthIsZeroForTinyVectors)
{
    EXPECT_FLOAT_EQ(VectorLength({3, 4, 0}), 5.0f);
    // The true length is about 0.00028, yet the result is exactly 0.
    EXPECT_EQ(VectorLength({0.0002f, 0.0002f, 0.0f}), 0.0f);
    EXPECT_EQ(VectorLength({}), 0.0f);
}

// A started thread presents a fixed number of frames per load of the main
// thread, and freely while the main thread waits: the same frames every run.
std::atomic<int> presented{0};
std::atomic<bool> loading{true};

// Runs on the started thread until loading has ended and at least 100 frames are out, whichever
// comes later.
int Presenter()
{
    while (loading || presented < 100) {
        PresentFrame();
        ++presented;
    }
    return 0;
}

TEST_F(Headless, StartedThreadPresentsTheSameFramesHoweverLongLoadingTakes)
{
    // Both globals must be set before the thread starts, as it reads them at once.
    presented = 0;
    loading = true;
    backend->loadFrames = 7;
    const ThreadHandle thread = ThreadStart(Presenter);
    ASSERT_NE(thread, 0);
    LoadSoundFile("data/Hit.wav", 3);
    EXPECT_EQ(backend->FrameClock(), 7);
    // A load that fails lets its 7 frames through as well: 7 + 7 = 14.
    LoadImageFile("data/none.png");
    EXPECT_EQ(backend->FrameClock(), 14);
    // Must come before the wait, or Presenter would never leave its loop. With 14 frames out, it
    // presents the other 86 while this thread waits.
    loading = false;
    ThreadWait(thread);
    ThreadClose(thread);
    EXPECT_EQ(presented, 100);
    EXPECT_EQ(backend->FrameClock(), 100);
}

TEST_F(Headless, ThreadStartCanBeMadeToFail)
{
    backend->FailThreadStarts(1);
    EXPECT_EQ(ThreadStart(Presenter), 0);
}

}  // namespace
