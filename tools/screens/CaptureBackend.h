// The real window, driven by a director instead of a player: every drawing,
// sound and thread call goes to the SDL backend, while the keyboard, pad and
// mouse readings come from the InputState the director sets for each frame.
// On request it saves the frame it is about to present as a PNG picture.
#pragma once

#include "platform/KeyAxes.h"
#include "platform/PlatformBackend.h"
#include "platform/headless/InputState.h"

#include <memory>
#include <mutex>
#include <string>

class SdlBackend;

class CaptureBackend : public PlatformBackend {
public:
    explicit CaptureBackend(std::unique_ptr<SdlBackend> window);
    ~CaptureBackend() override;

    void SetInput(const InputState& input);
    // The present numbered `frame` (counting from 1, whichever thread presents)
    // first saves its picture to path.
    void CaptureAt(int frame, const std::string& path);
    int PresentedFrames() const;
    bool CaptureFailed() const;

    void SetWindowedMode(int windowed) override;
    void SetScreenMode(int width, int height, int colourBits, int refreshRate) override;
    void EnableThreadSafeGraphics(int enable) override;
    int Init() override;
    void End() override;
    void SetWindowTitle(const std::string& title) override;
    void SetWindowIcon(int resource) override;
    void SetLighting(int enable) override;
    void SetDepthTest(int enable) override;
    void SetDepthWrite(int enable) override;
    void SetLightDirection(Vec3 direction) override;
    void SetDrawTargetBack() override;
    int PumpMessages() override;
    void ClearDrawTarget() override;
    void PresentFrame() override;
    void CameraPlace(Vec3 position, float vertical, float horizontal, float twist) override;
    void CameraClip(float nearDistance, float farDistance) override;
    int LoadImageFile(const std::string& path) override;
    int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown, int cellWidth, int cellHeight, int* handles) override;
    void SetBlend(BlendMode mode, int value) override;
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override;
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip) override;
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image, bool transparent, bool flip) override;
    void SetTextSize(int pixels) override;
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour, std::optional<Colour> edge) override;
    int LoadModelFile(const std::string& path) override;
    void ModelPosition(int model, Vec3 position) override;
    void ModelRotation(int model, Vec3 rotation) override;
    void ModelScale(int model, Vec3 scale) override;
    void ModelOpacity(int model, float opacity) override;
    void ModelFrameBlend(int model, int frame, ModelBlend mode) override;
    void ModelAnimTime(int model, int animation, float time) override;
    void ModelDraw(int model) override;
    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;
    int LoadSoundFile(const std::string& path, int playBuffers) override;
    void SoundPlay(int sound, PlayMode mode, bool fromStart) override;
    void SoundStop(int sound) override;
    int SoundIsPlaying(int sound) override;
    void SoundVolume(int volume, int sound) override;
    ThreadHandle ThreadStart(ThreadProcedure procedure) override;
    void ThreadWait(ThreadHandle thread) override;
    void ThreadClose(ThreadHandle thread) override;
private:
    std::unique_ptr<SdlBackend> inner;
    mutable std::mutex mutex;
    InputState input;
    KeyAxes keyAxes;   // the direction keys, followed from one SetInput to the next
    int confirmKey = KeyC;
    int captureFrame = 0;
    std::string capturePath;
    int presented = 0;
    bool captureFailed = false;
};
