// Watches the X display the window lives on. When the X server goes away
// (it ends, or the connection drops), Xlib calls its fatal I/O error handler
// and then ends the process. The watch puts a handler of its own first, which
// lets the program save (PlatformSessionLost) and then hands on to the handler
// it replaced. SDL loads the X library itself, so the watch only looks for it
// in the process, never loads it, and does nothing on other video drivers.
// Called from the main thread once the window is open.
#pragma once

void WatchDisplayLoss();
