// A backend that passes every call on to another one. The recorder and the
// replayer of input records derive from it and take over the few calls they
// change (input, frames, set-up); everything else reaches the inner backend
// untouched, from whichever thread makes the call.
#pragma once

#include "platform/PlatformBackend.h"

#include <memory>

// The class keeps no state besides the pointer to the inner backend, so handles and return values
// are the inner backend's own numbers. An override sees only calls made on this object: when the
// inner backend calls one of its own methods, that call does not come back out here.
class ForwardingBackend : public PlatformBackend {
public:
    // The pointer must not be null, since no forwarding method checks it. The inner backend may
    // itself be a forwarding one, and a call then passes through the layers one after another.
    explicit ForwardingBackend(std::unique_ptr<PlatformBackend> inner);
    // Declaring the copy operations also keeps the compiler from adding moves, so ownership is
    // handed over through TakeInner and not by moving the whole object.
    ForwardingBackend(const ForwardingBackend&) = delete;
    ForwardingBackend& operator=(const ForwardingBackend&) = delete;

    // The reference is good only while this object still owns the backend. After TakeInner the
    // pointer is null, and this method or any forwarded call would dereference it.
    PlatformBackend& Inner() { return *inner; }
    // The backend behind, handed back as this one goes away.
    std::unique_ptr<PlatformBackend> TakeInner() { return std::move(inner); }

    // set-up
    void SetWindowedMode(int windowed) override { inner->SetWindowedMode(windowed); }
    void SetScreenMode(int width, int height, int colourBits, int refreshRate) override
    {
        inner->SetScreenMode(width, height, colourBits, refreshRate);
    }
    void EnableThreadSafeGraphics(int enable) override { inner->EnableThreadSafeGraphics(enable); }
    int Init() override { return inner->Init(); }
    // Ending the inner backend does not destroy it: the object stays owned here and can still be
    // handed back by TakeInner.
    void End() override { inner->End(); }
    void SetWindowTitle(const std::string& title) override { inner->SetWindowTitle(title); }
    void SetWindowIcon(int resource) override { inner->SetWindowIcon(resource); }
    void SetLighting(int enable) override { inner->SetLighting(enable); }
    void SetDepthTest(int enable) override { inner->SetDepthTest(enable); }
    void SetDepthWrite(int enable) override { inner->SetDepthWrite(enable); }
    void SetLightDirection(Vec3 direction) override { inner->SetLightDirection(direction); }
    void SetDrawTargetBack() override { inner->SetDrawTargetBack(); }

    // frame
    void SetFocusPause(bool enabled, const std::vector<std::string>& lines) override { inner->SetFocusPause(enabled, lines); }
    int PumpMessages() override { return inner->PumpMessages(); }
    void ClearDrawTarget() override { inner->ClearDrawTarget(); }
    // PresentFrame returns on the next 1/60 s, so an override should forward it once for each game
    // frame. Forwarding twice would spend two ticks, about 33 ms, on one frame.
    void PresentFrame() override { inner->PresentFrame(); }
    // This goes on separately from PresentFrame, so an override that counts frames there does not
    // count these.
    void PresentAsideFrame() override { inner->PresentAsideFrame(); }
    bool HasFullScreenSwitch() override { return inner->HasFullScreenSwitch(); }
    void SetFullScreen(bool fullScreen) override { inner->SetFullScreen(fullScreen); }
    bool IsFullScreen() override { return inner->IsFullScreen(); }

    // camera
    void CameraPlace(Vec3 position, float vertical, float horizontal, float twist) override
    {
        inner->CameraPlace(position, vertical, horizontal, twist);
    }
    void CameraClip(float nearDistance, float farDistance) override
    {
        inner->CameraClip(nearDistance, farDistance);
    }

    // 2D
    int LoadImageFile(const std::string& path) override { return inner->LoadImageFile(path); }
    // The caller's array is passed straight through and must have room for cellCount handles, as
    // the inner backend writes into it directly.
    int LoadImageGrid(const std::string& path, int cellCount, int cellsAcross, int cellsDown, int cellWidth,
                      int cellHeight, int* handles) override
    {
        return inner->LoadImageGrid(path, cellCount, cellsAcross, cellsDown, cellWidth, cellHeight, handles);
    }
    // The value is not clamped here: 300 goes on as 300, and the limit of 0..255 is left to the
    // inner backend.
    void SetBlend(BlendMode mode, int value) override { inner->SetBlend(mode, value); }
    void BlitStretched(int x1, int y1, int x2, int y2, int image, bool transparent) override
    {
        inner->BlitStretched(x1, y1, x2, y2, image, transparent);
    }
    void BlitRotated(int x, int y, double scale, double angle, int image, bool transparent, bool flip) override
    {
        inner->BlitRotated(x, y, scale, angle, image, transparent, flip);
    }
    void BlitBillboard(Vec3 centre, float anchorX, float anchorY, float width, float angle, int image,
                       bool transparent, bool flip) override
    {
        inner->BlitBillboard(centre, anchorX, anchorY, width, angle, image, transparent, flip);
    }

    // text
    void SetTextSize(int pixels) override { inner->SetTextSize(pixels); }
    // No default is declared for edge, and C++ does not inherit one from an overridden method, so
    // a call through this type has to name it. The same holds for fromStart in SoundPlay.
    void DrawTextLine(int x, int y, const std::string& utf8Text, Colour colour,
                      std::optional<Colour> edge) override
    {
        inner->DrawTextLine(x, y, utf8Text, colour, edge);
    }

    // models
    int LoadModelFile(const std::string& path) override { return inner->LoadModelFile(path); }
    void ModelPosition(int model, Vec3 position) override { inner->ModelPosition(model, position); }
    void ModelRotation(int model, Vec3 rotation) override { inner->ModelRotation(model, rotation); }
    void ModelScale(int model, Vec3 scale) override { inner->ModelScale(model, scale); }
    void ModelOpacity(int model, float opacity) override { inner->ModelOpacity(model, opacity); }
    void ModelFrameBlend(int model, int frame, ModelBlend mode) override
    {
        inner->ModelFrameBlend(model, frame, mode);
    }
    void ModelAnimTime(int model, int animation, float time) override
    {
        inner->ModelAnimTime(model, animation, time);
    }
    void ModelDraw(int model) override { inner->ModelDraw(model); }

    // input
    int KeyIsDown(int key) override { return inner->KeyIsDown(key); }
    // The bits come back as one mask, so PadConfirm with PadUp is 0x48. An override that filters
    // buttons has to keep the other bits.
    int PadButtons(int input) override { return inner->PadButtons(input); }
    // The results arrive through x and y, so an override that records or changes the stick can
    // read them only after the inner call has returned.
    void PadStick(int input, int* x, int* y) override { inner->PadStick(input, x, y); }
    void BindPadButtonToKey(int pad, int bit, int key) override { inner->BindPadButtonToKey(pad, bit, key); }
    int AnyInputDown(int flags) override { return inner->AnyInputDown(flags); }
    void SetInputBindings(const InputBindings& bindings) override { inner->SetInputBindings(bindings); }
    PlayerPresses ReadPlayerPresses() override { return inner->ReadPlayerPresses(); }
    void ForgetHeldInput() override { inner->ForgetHeldInput(); }

    // sound
    int LoadSoundFile(const std::string& path, int playBuffers) override
    {
        return inner->LoadSoundFile(path, playBuffers);
    }
    void SoundPlay(int sound, PlayMode mode, bool fromStart) override { inner->SoundPlay(sound, mode, fromStart); }
    void SoundStop(int sound) override { inner->SoundStop(sound); }
    int SoundIsPlaying(int sound) override { return inner->SoundIsPlaying(sound); }
    void SoundVolume(int volume, int sound) override { inner->SoundVolume(volume, sound); }
    void SetPlayerVolumes(const PlayerVolumes& volumes) override { inner->SetPlayerVolumes(volumes); }
    // The handle has to go to the backend that issued it. Callers should go on with the returned
    // value, because a handle that looked good at load time can still turn into -1 here.
    int AwaitLoad(int handle) override { return inner->AwaitLoad(handle); }

    // threads
    ThreadHandle ThreadStart(ThreadProcedure procedure) override { return inner->ThreadStart(procedure); }
    // The started thread may draw through this object, using the same unlocked pointer as the main
    // thread. Wait for it before calling TakeInner or destroying this object.
    void ThreadWait(ThreadHandle thread) override { inner->ThreadWait(thread); }
    void ThreadClose(ThreadHandle thread) override { inner->ThreadClose(thread); }

protected:
    // Protected so that an override can reach the inner backend directly. Unless TakeInner has
    // emptied it, the inner backend is destroyed together with this object.
    std::unique_ptr<PlatformBackend> inner;
};
