// The places of the assets in the game state's asset tables (Images, Models,
// Effects, MusicTracks, Backgrounds), named once: the loading scene fills each
// table in the asset catalogue's order, and the scenes pick what they draw
// and play by these names.
#pragma once

// ---- Images
constexpr int logoPicture = 0;        // Logo.png, the loading screen
constexpr int titlePicture = 1;       // Title.png
constexpr int rulePicture = 2;        // Rule.png, the intro
constexpr int newStartPicture = 3;    // NewStart.png, a title caption
constexpr int continuedPicture = 4;   // Continued.png, a title caption
constexpr int staffPicture = 5;       // Staff.png, the closing screen
constexpr int clearPicture = 6;       // Clear.jpg, the all-stages-cleared scene
constexpr int freePlayPicture = 7;    // FreePlay.png, a caption of the cleared scene
constexpr int titleBackPicture = 8;   // TitleBack.png, a caption of the cleared scene
constexpr int pictureCount = 9;

// ---- DigitImages: one picture a digit, by its value
constexpr int digitCount = 10;

// ---- Models
constexpr int playerModel = 0;        // Player.mqo
constexpr int obstacleModel = 1;      // Obstacle.mqo
constexpr int goalModel = 2;          // Goal.mqo
constexpr int railModel = 3;          // Rail.mqo
constexpr int modelCount = 4;

// ---- Effects
constexpr int keyPushEffect = 0;      // KeyPush.mp3
constexpr int clearEffect = 1;        // Clear.mp3
constexpr int hitEffect = 2;          // Hit.wav
constexpr int effectCount = 3;

// ---- MusicTracks (Sound/1.mp3 .. 4.mp3); play and free play pick any of them
constexpr int titleTrack = 1;         // Sound/2.mp3
constexpr int clearTrack = 2;         // Sound/3.mp3
constexpr int musicTrackCount = 4;

// ---- Backgrounds (BackGraphic/1.jpg .. 9.jpg); play and free play pick any of them
constexpr int staffBackground = 2;    // BackGraphic/3.jpg, under the staff picture
constexpr int backgroundCount = 9;
