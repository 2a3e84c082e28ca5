// The camera object of the play, all-stages-cleared and free-play scenes. It
// holds no data: creating it puts the shared camera (Game.CameraPosition and
// the three angles) back at CameraStart looking along +z, and Place hands that
// camera to the platform, which each of these scenes does once per frame.
#pragma once

class PlayCamera {
public:
    PlayCamera();
    // CameraClip(0.1, 10000), then CameraPlace with the shared camera values.
    void Place() const;
};
