// The input the game keeps each frame, read through the platform: App::Tick
// samples it before the scene runs and notes the quit request after it.
// Main thread only.
#pragma once

// The pad bits, the stick and how many frames confirm has been held (1 on
// the first frame of a press). Enter is bound to the confirm bit first, and
// the pad's Start confirms as its button 3 does.
void SampleFrameInput();

// Esc, Backspace or the pad's Back button held: the quit request, which
// nothing ever takes back.
void NoteQuitRequest();
