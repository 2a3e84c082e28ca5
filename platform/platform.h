// The game's only door to the outside world: window, drawing, models, text,
// sound, input, randomness and the loader thread. Game code includes this header
// and the standard library, nothing else. Every call goes to the backend chosen
// once at start (the SDL window or the headless recorder, see PlatformBackend.h).
// Handles are 32-bit integers; -1 is a failed load and every operation given -1
// (or any handle it never issued) does nothing and returns a neutral value.
// All calls come from the main thread, except that between ThreadStart and
// ThreadWait the started thread may draw and present while the main thread loads.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------- shared types

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct Colour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
};

enum class BlendMode { None, Alpha, Add };          // SetBlend
enum class ModelBlend { None, Alpha, Additive };    // ModelFrameBlend
enum class PlayMode { Once, Loop };                 // SoundPlay
// The language of the texts the game draws: Japanese, the game's first, or
// English for every other (see platform/SystemLanguage.h).
enum class Language { Japanese, English };

using ThreadHandle = std::int64_t;                  // 0: no thread
using ThreadProcedure = int (*)();

// Keyboard keys, by the scan codes the game was written against.
constexpr int KeyEscape = 0x01;
constexpr int KeyBackspace = 0x0E;
constexpr int KeyEnter = 0x1C;
constexpr int KeyC = 0x2E;
constexpr int KeySpace = 0x39;
constexpr int KeyCapsLock = 0x3A;
constexpr int KeyNum8 = 0x48;
constexpr int KeyNum4 = 0x4B;
constexpr int KeyNum6 = 0x4D;
constexpr int KeyNum2 = 0x50;
constexpr int KeyUp = 0xC8;
constexpr int KeyLeft = 0xCB;
constexpr int KeyRight = 0xCD;
constexpr int KeyDown = 0xD0;

// The input a pad reading merges: the keyboard together with game pad 1.
constexpr int InputKeyboardAndPad1 = 0x1001;
constexpr int Pad1 = 1;

// PadButtons bits: the four directions, then button n at 0x10 << (n - 1).
constexpr int PadDown = 0x01;
constexpr int PadLeft = 0x02;
constexpr int PadRight = 0x04;
constexpr int PadUp = 0x08;
constexpr int PadConfirm = 0x40;    // button 3; the C key until rebound
constexpr int PadBack = 0x400;      // button 7: Back (Select, View)
constexpr int PadStart = 0x800;     // button 8: Start

// AnyInputDown flags.
constexpr int InputKeys = 1;
constexpr int InputPads = 2;
constexpr int InputMouse = 4;

// The window icon compiled into the game.
constexpr int IconResource = 102;

// ---------------------------------------------------------------- set-up

void SetWindowedMode(int windowed);
void SetScreenMode(int width, int height, int colourBits, int refreshRate);
void EnableThreadSafeGraphics(int enable);
int PlatformInit();                        // 0 on success, -1 on failure
void PlatformEnd();                        // releases every handle
void SetWindowTitle(const std::string& title);
void SetWindowIcon(int resource);
void SetLighting(int enable);
void SetDepthTest(int enable);
void SetDepthWrite(int enable);
void SetLightDirection(Vec3 direction);
void SetDrawTargetBack();                  // also resets the 3D camera

// What the program does when the session ends under it: called once, from
// whichever thread finds out, when the window's display goes away for good (an
// X server that ends or drops the connection). The process ends with status 1
// as soon as the handler returns, so it is the last moment to save. nullptr:
// nothing is done.
using SessionLostHandler = void (*)();
void SetSessionLostHandler(SessionLostHandler handler);

// The player's choice (not the game's): while the window is not in front, no
// frame runs. PumpMessages then does not return: it shows `lines` (the pause
// and how to go on, in the player's language) and waits until the window is
// in front again and a key, a pad button or the stick is pressed afresh
// (keys held as the window comes back count only once let go and pressed
// again), or the window is closed. The game sees one frame's messages that
// took long, so its frames and input records do not move. On by default;
// a backend without a window has nothing to pause.
void SetFocusPause(bool enabled, const std::vector<std::string>& lines);

// ---------------------------------------------------------------- frame

int PumpMessages();                        // nonzero once the window was closed
void ClearDrawTarget();                    // whole screen to black
void PresentFrame();                       // show the frame, return on the next 1/60 s

// ---------------------------------------------------------------- camera

// View direction (sin h cos v, -sin v, cos h cos v); twist rolls about it.
void CameraPlace(Vec3 position, float vertical, float horizontal, float twist);
void CameraClip(float nearDistance, float farDistance);

// ---------------------------------------------------------------- 2D

int LoadImageFile(const std::string& path);
// Cuts a picture into cellsAcross x cellsDown cells of cellWidth x cellHeight,
// left to right, top to bottom, writing cellCount handles into handles.
// Returns 0, or -1 (and -1 in every handle) when the picture does not load.
int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown,
                  int cellWidth, int cellHeight, int* handles);
void SetBlend(BlendMode mode, int value);  // value clamped to 0..255
void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent);
void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip);
void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle,
                   int image, bool transparent, bool flip);

// ---------------------------------------------------------------- text

void SetTextSize(int pixels);
void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                  std::optional<Colour> edge = std::nullopt);

// ---------------------------------------------------------------- models

int LoadModelFile(const std::string& path);
void ModelPosition(int model, Vec3 position);
void ModelRotation(int model, Vec3 rotation);
void ModelScale(int model, Vec3 scale);
void ModelOpacity(int model, float opacity);            // clamped to 0..1
void ModelFrameBlend(int model, int frame, ModelBlend mode);
void ModelAnimTime(int model, int animation, float time);
void ModelDraw(int model);

// ---------------------------------------------------------------- input

int KeyIsDown(int key);
int PadButtons(int input);
void PadStick(int input, int* x, int* y);  // -1000..1000, negative = left / up
void BindPadButtonToKey(int pad, int bit, int key);
int AnyInputDown(int flags);

// ---------------------------------------------------------------- sound

int LoadSoundFile(const std::string& path, int playBuffers);
void SoundPlay(int sound, PlayMode mode, bool fromStart = true);
void SoundStop(int sound);
int SoundIsPlaying(int sound);
void SoundVolume(int volume, int sound);   // 255 full, 0 or less silent

// ---------------------------------------------------------------- loading

// The handle a load gave, once its file is really there: itself when the file
// loaded, -1 when it did not after all. A backend that fetches files while the
// game goes on (the page) may give a handle before its file has arrived and
// waits here for it; one that reads a file before its load returns (the
// window, the headless recorder) has nothing to wait for. Called on the main
// thread; while it waits, a started thread may go on drawing, and the frames
// it shows meanwhile do not count on the frame clock.
int AwaitLoad(int handle);

// ---------------------------------------------------------------- maths

int RandomInclusive(int n);                // uniform 0..n
float VectorLength(Vec3 v);                // 0 when the squared length is below 1e-7

// ---------------------------------------------------------------- threads

// Starts procedure on a new thread at once; 0 when no thread could be started.
// From then until ThreadWait returns, the new thread may draw and present.
ThreadHandle ThreadStart(ThreadProcedure procedure);
void ThreadWait(ThreadHandle thread);      // no time limit
void ThreadClose(ThreadHandle thread);

// ---------------------------------------------------------------- files

enum class FileRead { Read, Missing, Unreadable };

// Reads a small file in pieces, handing each to consume until it returns false
// or the file ends. Missing: nothing by that name (a folder counts as nothing);
// Unreadable: something is there but cannot be read, with the system's reason.
FileRead ReadFilePieces(const std::string& path, const std::function<bool(std::string_view)>& consume,
                        std::string& reason);

// Replaces the contents of the file at path with text, so that a crash at any
// moment leaves the old or the new text whole: a temporary file beside the
// target (a symbolic link is followed) is written, synced and renamed over it,
// then the folder is synced. A target that exists but cannot be read or opened
// for writing is left alone. False, with the system's reason, when anything fails.
bool ReplaceFileContents(const std::string& path, const std::string& text, std::string& reason);
// Makes the folder (a UTF-8 path) and those above it that are missing; true
// when it stands there afterwards, false with the reason otherwise.
bool MakeFolders(const std::string& path, std::string& reason);
