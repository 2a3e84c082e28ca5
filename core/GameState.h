// The game's process-wide variables, in one record: the scene number, the
// input sampled once per frame, progress, music volume, the cameras, the fade
// values one scene lowers and another watches, the loading flags and the asset
// tables. Game code reads and writes them directly through `Game`; Reset puts
// every value back to the one the game starts with (tests begin with it).
// Only the main thread touches them, except the loading values, which the
// loader thread shares (LoadingInProgress is atomic for that reason).
#pragma once

#include "core/AssetIndices.h"
#include "core/SceneNumbers.h"
#include "platform/platform.h"

#include <array>
#include <atomic>
#include <memory>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class PlayScene;
class FreePlayScene;
struct StagePack;

constexpr Vec3 CameraStart{0.0f, 0.0f, -500.0f};   // where the 3D scenes put their camera
constexpr Vec3 PlayerStart{-400.0f, 0.0f, 0.0f};   // where the piece and its rail head begin
constexpr const char* ProgressFileName = "StageData.dat";

struct GameValues {
    // ---- where the files are: the working folder unless the start-up's folder
    // search says otherwise (the simulator and the tests run in their folder)
    std::string DataFolder = "data/";   // ends with a separator ('/', or '\' on Windows)
    std::string SaveFolder;             // folder of the progress file, ending with a separator; empty: working folder

    // ---- flow and input, sampled by App::Tick
    std::int32_t SceneState = loadingScene;   // the scene switcher's state (core/SceneNumbers.h)
    std::int32_t PadBits = 0;
    std::int32_t StickX = 0;
    std::int32_t StickY = 0;
    std::int32_t ConfirmHeldFrames = 0;
    bool QuitRequested = false;       // Esc or Backspace was pressed; never cleared
    bool ExitNow = false;
    std::int32_t ClosingFade = 400;
    std::int32_t ExitStatus = 0;      // what the program returns: 1 when the progress could not be saved

    // ---- the stages played: the thirty built-in ones unless a stage pack is
    // played instead (PlayStagePack sets it); how many stages that is and
    // which progress file they keep follow from it (play/StagesInPlay.h)
    std::shared_ptr<const StagePack> Pack;          // null: the built-in stages

    // ---- progress
    std::int32_t StartStage = 0;
    bool ProgressFileFound = false;
    std::int32_t CurrentStage = 0;
    bool PlayCreated = false;         // a play scene was created in this run
    bool NewStartChosen = false;      // the title's choice; stage 0 begins when play is created
    bool ProgressUnreadable = false;  // the file exists but could not be read: never written

    // ---- the language of the texts the game draws: the game's own Japanese
    // until the program's start chooses (the player's system, or --lang)
    Language TextLanguage = Language::Japanese;

    // ---- audio
    std::int32_t MusicVolume = 150;

    // ---- the player's calm effects (core/CalmEffects.h): they change only
    // what is drawn, so no record or trace holds them
    bool CalmEffects = false;

    // ---- camera of the play, all-stages-cleared and free-play scenes
    Vec3 CameraPosition{};
    float CameraVertical = 0.0f;
    float CameraHorizontal = 0.0f;
    float CameraTwist = 0.0f;

    // ---- play scene
    PlayScene* CurrentPlayScene = nullptr;          // owning
    std::int32_t PlayAlpha = 0;
    std::int32_t BackgroundIndex = 0;
    std::int32_t MusicIndex = 0;
    bool StageRebuild = false;
    float PlayModelOpacity = 1.0f;
    std::uint32_t CircuitDelay = 0;                 // shared by every Circuit obstacle, never reset
    std::uint32_t FixedRandomState = 1;             // the Wander/Bounce generator, never reseeded

    // ---- free play
    std::int32_t FreePlayAlpha = 0;
    bool FreePlayAttemptOver = false;
    FreePlayScene* CurrentFreePlayScene = nullptr;  // owning
    std::int32_t FreePlayTimeLeft = 3600;
    bool FreePlayTimeUp = false;
    float FreePlayNumberX = 590.0f;
    float FreePlayModelOpacity = 1.0f;

    // ---- title and intro scenes
    bool TitleDecided = false;
    bool TitleLeaving = false;
    bool TitleFadingIn = true;
    float TitleModelOpacity = 1.0f;                 // carried from one visit of the title to the next
    Vec3 TitleCameraPosition{};
    float TitleCameraVertical = 0.0f;
    float TitleCameraHorizontal = 0.0f;
    float TitleCameraTwist = 0.0f;
    Vec3 IntroCameraPosition{};
    float IntroCameraVertical = 0.0f;
    float IntroCameraHorizontal = 0.0f;
    float IntroCameraTwist = 0.0f;

    // ---- all-stages-cleared scene
    bool ClearDecided = false;
    float ClearModelOpacity = 1.0f;

    // ---- loading, written by the loader thread
    std::int32_t LogoAlpha = 255;
    bool LogoDone = false;

    // ---- asset tables, filled at start-up and never changed afterwards
    // (core/AssetIndices.h names the places)
    std::array<int, pictureCount> Images = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, digitCount> DigitImages = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    std::array<int, modelCount> Models = {-1, -1, -1, -1};
    std::array<int, effectCount> Effects = {-1, -1, -1};
    std::vector<int> Backgrounds;
    std::vector<int> MusicTracks;
};

struct GameState : GameValues {
    std::atomic<bool> LoadingInProgress{true};      // the main thread is still loading the music
    std::mutex* LoadingLock = nullptr;              // held by the loader thread while it runs

    // Destroys any play or free-play scene still held and restores every start value.
    void Reset();
};

extern GameState Game;
