// The real window, driven by a director instead of a player: every drawing,
// sound and thread call goes on to the SDL backend (ForwardingBackend), while
// the keyboard, pad and mouse readings come from the InputState the director
// sets for each frame.
// On request it saves the frame it is about to present as a PNG picture, and
// it may hand every frame to a watcher before presenting it.
#pragma once

#include "platform/KeyAxes.h"
#include "platform/headless/InputState.h"
#include "platform/replay/ForwardingBackend.h"

#include <functional>
#include <memory>
#include <mutex>
#include <string>

class SdlBackend;
struct FramePixels;

class CaptureBackend : public ForwardingBackend {
public:
    explicit CaptureBackend(std::unique_ptr<SdlBackend> window);
    ~CaptureBackend() override;

    void SetInput(const InputState& input);
    // The present numbered `frame` (counting from 1, whichever thread presents)
    // first saves its picture to path.
    void CaptureAt(int frame, const std::string& path);
    // Every present first hands its frame to `watcher`, on the presenting thread.
    void WatchFrames(std::function<void(const FramePixels&)> watcher);
    int PresentedFrames() const;
    bool CaptureFailed() const;

    // The frame and the input the director stands in for; every other call
    // goes to the window untouched.
    int PumpMessages() override;
    void PresentFrame() override;
    int KeyIsDown(int key) override;
    int PadButtons(int input) override;
    void PadStick(int input, int* x, int* y) override;
    void BindPadButtonToKey(int pad, int bit, int key) override;
    int AnyInputDown(int flags) override;

private:
    SdlBackend& window;   // the inner backend, whose frame is read for a picture
    mutable std::mutex mutex;
    InputState input;
    KeyAxes keyAxes;   // the direction keys, followed from one SetInput to the next
    int confirmKey = KeyC;
    int captureFrame = 0;
    std::string capturePath;
    std::function<void(const FramePixels&)> watcher;
    int presented = 0;
    bool captureFailed = false;
};
