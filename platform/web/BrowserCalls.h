// The browser's side of the web backend, written in JavaScript
// (velorin_library.js) and called by name. Blocks returned by these calls come
// from malloc and are the caller's to free.
#pragma once

#include <cstdint>

extern "C" {

void velorin_page_init();

double velorin_now();                  // milliseconds, the page's clock
void velorin_wait(int mode);           // 0: the next animation frame; 1: the queued tasks only

int velorin_read_keys(std::uint8_t* keys);                       // returns the mouse buttons
// 1 when the left button went down on the canvas since the last read, where
// in xy (two doubles, on the game's 1280 x 720 screen: outside it in the
// letterbox's bars); 0 otherwise.
int velorin_read_click(double* xy);
int velorin_read_pad(std::uint8_t* buttons, float* axes);        // 0 none, 1 standard, 2 other

// The page's touch controls (velorin_touch.js).
void velorin_touch_init();
// state: the steering finger held (0/1), its drag x and y, the canvas's
// shorter side, the quit button (0/1); lifted: (milliseconds, farthest pixels,
// x and y where it came down on the game's screen) of each touch lifted since
// the last read. Returns how many were lifted.
int velorin_read_touch(double* state, double* lifted, int capacity);

std::uint8_t* velorin_decode_image(const char* path, int* width, int* height);
std::uint8_t* velorin_render_text(const char* text, int pixels, int colour, int edgeColour, int hasEdge,
                                  int* width, int* height, int* offset);

// A data file fetched from the page's folder into the page's file system, each by its own request.
enum PageFileState { PageFileOnItsWay = 0, PageFileArrived = 1, PageFileFailed = 2, PageFileSilent = 3 };
void velorin_fetch_file(const char* path);         // starts fetching; a file asked for again is not fetched again
int velorin_file_state(const char* path);          // a PageFileState
char* velorin_file_failure(const char* path);      // why it failed, in a block the caller frees

// A sound from the page's folder: streamed from its address by a media element
// when it lasts streamSeconds or more (the music), else fetched and decoded
// whole. Returns its id at once; its state says when it is ready.
int velorin_sound_request(const char* path, double streamSeconds);
// A PageFileState; ready (PageFileArrived) sets its length in samples, sample rate and whether it streams.
int velorin_sound_state(int sound, double* samples, double* rate, int* streamed);
char* velorin_sound_failure(int sound);
void velorin_sound_play(int sound, int buffer, int loop, double gain);
void velorin_sound_stop(int sound, int buffer);
void velorin_sound_gain(int sound, int buffer, double gain);
void velorin_sound_stop_all();
// 1: every sound waits where it is (the game is paused); 0: they go on.
void velorin_sound_hold(int hold);

// 1 while the page is in front (shown, and its window has the focus) and has
// been since the last call.
int velorin_page_in_front();

char* velorin_storage_read(const char* key);
int velorin_storage_write(const char* key, const char* text);

// Text kept in the browser's local storage for the player's settings.
enum PageStorageRead { PageStorageNothing = 0, PageStorageText = 1, PageStorageTooLarge = 2, PageStorageRefused = 3 };
// The text under key, its bytes (UTF-8, NULs and all) in a block the caller
// frees and their count in *length, when it is at most largest bytes; 0
// otherwise. *state says which (a PageStorageRead); on a refusal *reason gets
// why, in a block the caller frees.
char* velorin_storage_read_text(const char* key, int largest, int* length, int* state, char** reason);
enum PageStorageWrite { PageStorageKept = 1, PageStorageFull = 2, PageStorageNotAllowed = 3 };
// Keeps text under key: a PageStorageWrite; on NotAllowed *reason gets why,
// in a block the caller frees.
int velorin_storage_write_text(const char* key, const char* text, char** reason);
// Moves the text under key to toKey (a text already there is replaced), or
// leaves it where it was: a PageStorageWrite as for writing. Nothing under key
// is nothing to move, and kept.
int velorin_storage_move_text(const char* key, const char* toKey, char** reason);

unsigned velorin_random_seed();
char* velorin_page_language();         // "ja", "en-US", ...: ?lang= first, then the browser's; 0 for none
char* velorin_page_asked_language();   // "ja" or "en" when the address's ?lang= asks for one; 0 otherwise
int velorin_test_active();
char* velorin_test_script();
char* velorin_test_seed();               // the seed's decimal digits, or 0 for none
int velorin_test_number(const char* name);   // a whole number of the test hook's settings, or -1
char* velorin_test_text(const char* name);   // a text of the test hook's settings, in a block the caller frees, or 0
void velorin_report_frame(const char* json);

// A stage pack the page was given (?stages=URL, #stages=DATA), fetched or
// unpacked before the game started: its bytes, whole (their count in *length:
// a NUL among them is the reader's to refuse), and how to name it; 0 for none.
char* velorin_stages_bytes(int* length);
char* velorin_stages_name();
void velorin_stages_refused(const char* problems);  // the pack cannot be played: why, one line a problem

// The stage editor's page (editor.html) opens the game with &edit=MODE&stage=N.
int velorin_edit_mode();               // 0 the game, 1 preview the stage, 2 play it for its proof, 3 replay its proof
int velorin_edit_stage();              // the stage (from 0), or -1
char* velorin_edit_take_pack(int* stage);   // preview: the pack as edited since the last call and the stage to show, or 0
void velorin_edit_proven(int stage, const char* stageHash, const char* record);  // the stage was cleared
// Play or replay: the run on the stage cleared it (1) or failed (0); a replay says why it failed.
void velorin_edit_run_ended(int stage, int cleared, const char* reason);

// What the page shows the player over the canvas.
void velorin_first_picture();                      // the first frame with anything drawn is about to show
void velorin_file_missing(const char* path);       // a data file that gave no picture, model or sound
void velorin_start_failed(const char* reason);     // the game could not start: why, in a player's words
enum PageProgress { PageProgressNone = 0, PageProgressSaved = 1, PageProgressNotSaved = 2 };
void velorin_game_ended(int progress);             // a PageProgress

}
