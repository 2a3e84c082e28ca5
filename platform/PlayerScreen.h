// Frames the player's own screens show (the settings screen) between the
// game's frames, and the window's full screen. Not game calls.
#pragma once

// Shows a frame drawn outside the game: paced and shown as PresentFrame is,
// but not on the frame clock and never in an input record, so the game's
// frames do not move while the player is on such a screen.
void PlatformPresentAsideFrame();

// Whether this backend switches between a window and full screen itself (the
// window: yes; the page: the browser does it; headless: no).
bool PlatformHasFullScreenSwitch();
void PlatformSetFullScreen(bool fullScreen);
bool PlatformIsFullScreen();
