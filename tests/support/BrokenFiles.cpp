/*
 * Makes broken and limit-sized asset files, then loads them and measures the cost. A table row
 * pairs the game's file name with a maker that puts the file at a given path; small helpers build
 * headers byte by byte or cut real game files in half. LoadInChild forks, runs setUp and then
 * LoadMeasured in the child, and gets the results back through files in the temporary folder.
 * LoadMeasured redirects descriptor 2, starts the peak over, takes the baseline and only then
 * loads, so that the growth is counted from just before the load.
 */
#include "support/BrokenFiles.h"

#include "platform/AssetLimits.h"
#include "platform/platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

void Write(const fs::path& path, const std::string& bytes)
{
    // The temporary stream closes at the end of the statement, so the bytes are out before a
    // loader opens the path.
    std::ofstream(path, std::ios::binary) << bytes;
}

// A file that is missing or cannot be opened gives an empty string, which LoadInChild relies on
// when the child left no report.
std::string ReadAll(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string GameFile(const std::string& name)
{
    return ReadAll(fs::path(VELORIN_SOURCE_DIR) / "data" / name);
}

// Most significant byte first: 13 in 4 bytes is 00 00 00 0D. At most 4 bytes may be asked for,
// since a larger shift would exceed the 32-bit value.
std::string BigEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// Least significant byte first: 44100 is 0xAC44, so 4 bytes give 44 AC 00 00.
std::string LittleEndian(std::uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

// ---------------------------------------------------------------- pictures

// A PNG signature and IHDR claiming the size, then a few bytes of nothing.
std::string PngHeader(std::uint32_t width, std::uint32_t height)
{
    // Literals holding zero bytes need their explicit length, or the string would end at the first
    // zero. The length 13 covers width (4), height (4) and the five bytes after them.
    return std::string("\x89PNG\r\n\x1a\n", 8) + BigEndian(13, 4) + "IHDR" + BigEndian(width, 4) +
           BigEndian(height, 4) + std::string("\x08\x06\x00\x00\x00", 5) + BigEndian(0, 4) +
           BigEndian(100, 4) + "IDAT" + std::string(100, 'x');
}

std::string JpegHeader(std::uint32_t width, std::uint32_t height)
{
    // Segment lengths count their own two bytes: 2 + 14 = 16, then 2 + 1 + 2 + 2 + 10 = 17. Height
    // goes before width here, unlike in PngHeader.
    return std::string("\xFF\xD8\xFF\xE0", 4) + BigEndian(16, 2) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14) +
           std::string("\xFF\xC0", 2) + BigEndian(17, 2) + '\x08' + BigEndian(height, 2) + BigEndian(width, 2) +
           std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10) + std::string(1000, '\x55');
}

void HugePng(const fs::path& p) { Write(p, PngHeader(100000, 100000)); }
// One past the side limit but a single pixel high, so the area is small and only the width is
// excessive.
void WidePng(const fs::path& p) { Write(p, PngHeader(maxPictureSide + 1, 1)); }
// 16,777,216 pixels, four times the area of LargestPng.
void ManyPixelPng(const fs::path& p) { Write(p, PngHeader(4096, 4096)); }
// Each side has a two-byte field, so it must stay at or below 65535; the 100000 of HugePng would
// not fit.
void HugeJpeg(const fs::path& p) { Write(p, JpegHeader(65000, 65000)); }
void HalfPng(const fs::path& p)
{
    // A real file keeps its start intact, so the trouble shows only when the data runs out.
    const std::string png = GameFile("Logo.png");
    Write(p, png.substr(0, png.size() / 2));
}
void TextPicture(const fs::path& p) { Write(p, "this is not a picture\n"); }
void GifPicture(const fs::path& p) { Write(p, std::string("GIF89a\xFF\xFF\xFF\xFF\0\0\0;", 14)); }
// A real picture of the largest size the game accepts.
void LargestPng(const fs::path& p)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 2048, 2048, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, 0xFF808080);
    IMG_SavePNG(surface, p.c_str());
    SDL_FreeSurface(surface);
}

// ---------------------------------------------------------------- models

std::string MqoHead()
{
    return "Metasequoia Document\nFormat Text Ver 1.0\n\n";
}

// Claims 100 million vertices and holds one, so a loader that reserves by the count would pay for
// all of them.
void HugeVertexCount(const fs::path& p)
{
    Write(p, MqoHead() + "Object \"a\" {\n\tvertex 100000000 {\n\t\t0 0 0\n\t}\n}\nEof\n");
}

// The count still fits a signed 32-bit integer, but three corners for each face, 6,000,000,000,
// would not.
void HugeFaceCount(const fs::path& p)
{
    Write(p, MqoHead() + "Object \"a\" {\n\tvertex 3 {\n0 0 0\n1 0 0\n0 1 0\n\t}\n\tface 2000000000 {\n3 V(0 1 2)\n\t}\n}\nEof\n");
}

// Triangles past the cap, spread over small objects so no single count is large.
void TooManyTriangles(const fs::path& p)
{
    std::string text = MqoHead();
    const std::uint64_t perObject = 1000;
    // The <= adds the object that crosses the cap: with a cap of 200000 it would write 201
    // objects, 201000 triangles.
    for (std::uint64_t object = 0; object * perObject <= maxModelTriangles; ++object) {
        text += "Object \"o\" {\n vertex 3 {\n0 0 0\n1 0 0\n0 1 0\n }\n face " + std::to_string(perObject) + " {\n";
        for (std::uint64_t i = 0; i < perObject; ++i) text += "3 V(0 1 2)\n";
        text += " }\n}\n";
    }
    Write(p, text + "Eof\n");
}

void TooManyMaterials(const fs::path& p)
{
    std::string text = MqoHead() + "Material " + std::to_string(maxModelMaterials + 1) + " {\n";
    // Writes as many entries as the header declares, one over the cap, so count and content agree.
    for (std::uint64_t i = 0; i <= maxModelMaterials; ++i) text += "\"m\"\n";
    Write(p, text + "}\nEof\n");
}

void TooManyObjects(const fs::path& p)
{
    std::string text = MqoHead();
    for (std::uint64_t i = 0; i <= maxModelObjects; ++i) text += "Object \"o\" {\n}\n";
    Write(p, text + "Eof\n");
}

// Past the document cap, all of it a chunk the reader would skip.
void OversizedDocument(const fs::path& p)
{
    // The chunk is closed properly after the loop, so size is the only thing wrong with the
    // document.
    std::string text = MqoHead() + "Blob {\n";
    while (text.size() <= maxModelFileBytes) text += "0000000000000000000000000000000000000000000000000000000000000\n";
    Write(p, text + "}\nEof\n");
}

void HalfModel(const fs::path& p)
{
    const std::string model = GameFile("Obstacle.mqo");
    Write(p, model.substr(0, model.size() / 2));
}

// The most a document may hold: every triangle a face of its own, smooth shading.
void LargestModel(const fs::path& p)
{
    std::string text = MqoHead() + "Object \"o\" {\n shading 1\n vertex " + std::to_string(maxModelVertices) + " {\n";
    // Lays the vertices on a grid 317 wide with a height of 0 to 6: vertex 1000 is at 49 3 6.
    for (std::uint64_t i = 0; i < maxModelVertices; ++i)
        text += std::to_string(i % 317) + " " + std::to_string(i / 317) + " " + std::to_string(i % 7) + "\n";
    text += " }\n face " + std::to_string(maxModelTriangles) + " {\n";
    // Each face joins a vertex, its neighbour and the one a row further. The modulo keeps the
    // highest index at maxModelVertices - 4, which is in range; the cap must be above 320 for this
    // to work.
    for (std::uint64_t i = 0; i < maxModelTriangles; ++i)
        text += "3 V(" + std::to_string(i % (maxModelVertices - 320)) + " " + std::to_string(i % (maxModelVertices - 320) + 1) +
                " " + std::to_string(i % (maxModelVertices - 320) + 317) + ")\n";
    Write(p, text + " }\n}\nEof\n");
}

// ---------------------------------------------------------------- sounds

std::string WavHeader(std::uint32_t riffSize, std::uint32_t rate, std::uint32_t dataSize)
{
    // The rate is doubled for bytes per second, as one channel of 16-bit samples takes two bytes.
    // A truthful riffSize is 36 plus the data, the 36 being the header after that field.
    return "RIFF" + LittleEndian(riffSize, 4) + "WAVE" + "fmt " + LittleEndian(16, 4) + LittleEndian(1, 2) +
           LittleEndian(1, 2) + LittleEndian(rate, 4) + LittleEndian(rate * 2, 4) + LittleEndian(2, 2) +
           LittleEndian(16, 2) + "data" + LittleEndian(dataSize, 4);
}

void WavDataTooLong(const fs::path& p)
{
    const std::string samples(4000, '\0');
    // The RIFF size is true; only the data chunk lies, claiming 2,147,483,632 bytes where 4000
    // follow.
    Write(p, WavHeader(36 + 4000, 44100, 0x7FFFFFF0) + samples);
}

void WavRiffTooLong(const fs::path& p)
{
    const std::string samples(4000, '\0');
    // The reverse of WavDataTooLong: the data size is true and the outer RIFF size is not.
    Write(p, WavHeader(0xFFFFFFF0, 44100, 4000) + samples);
}

// A megabyte of samples at one sample a second: days of sound.
void WavSlowRate(const fs::path& p)
{
    // 1,048,576 bytes are 524,288 samples, about six days at this rate, so converting to an
    // ordinary output rate would multiply the size enormously.
    const std::string samples(1 << 20, '\0');
    Write(p, WavHeader(36 + (1 << 20), 1, 1 << 20) + samples);
}

void HalfWav(const fs::path& p)
{
    const std::string wav = GameFile("Hit.wav");
    Write(p, wav.substr(0, wav.size() / 2));
}

// MPEG-2.5 layer III frames of 8 kbit/s at 8 kHz: 72 bytes for 72 ms each,
// eleven minutes of them.
void LongMp3(const fs::path& p)
{
    const std::string header("\xFF\xE3\x18\xC4", 4);
    std::string frame = header + std::string(72 - 4, '\0');
    std::string text;
    // Integer division gives 9166 frames: 659,952 bytes that play for 659.952 seconds.
    for (int i = 0; i < 11 * 60 * 1000 / 72; ++i) text += frame;
    Write(p, text);
}

void TextSound(const fs::path& p) { Write(p, "this is not a sound\n"); }

// ---------------------------------------------------------------- any kind

void Empty(const fs::path& p) { Write(p, ""); }
void Folder(const fs::path& p) { fs::create_directory(p); }
// Opening a pipe for reading blocks until a writer comes, and none does here; the deadline in
// LoadInChild ends such a load.
void Fifo(const fs::path& p) { ::mkfifo(p.c_str(), 0644); }
void Missing(const fs::path&) {}
// The link itself exists, but its target is not created, so opening it fails.
void DanglingLink(const fs::path& p) { fs::create_symlink(p.string() + ".gone", p); }
void Unreadable(const fs::path& p)
{
    // The content is a real sound even under a picture's or model's name, since the permissions
    // are what is tested. They are removed last because writing needs them.
    Write(p, GameFile("Hit.wav"));
    fs::permissions(p, fs::perms::none);
}

}  // namespace

const std::vector<BrokenFile>& BrokenFileTable()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Rows made by Unreadable set the last field, because root could read the file despite its
    // permissions.
    static const std::vector<BrokenFile> table = {
        {"PngOfHugeSize", AssetKind::Picture, "Title.png", HugePng},
        {"PngOneTooWide", AssetKind::Picture, "Title.png", WidePng},
        {"PngOfTooManyPixels", AssetKind::Picture, "Title.png", ManyPixelPng},
        {"JpegOfHugeSize", AssetKind::Picture, "Clear.jpg", HugeJpeg},
        {"PngCutShort", AssetKind::Picture, "Logo.png", HalfPng},
        {"PictureOfText", AssetKind::Picture, "Title.png", TextPicture},
        {"PictureInAnotherFormat", AssetKind::Picture, "Title.png", GifPicture},
        {"PictureEmpty", AssetKind::Picture, "Title.png", Empty},
        {"PictureFolder", AssetKind::Picture, "Title.png", Folder},
        {"PictureFifo", AssetKind::Picture, "Title.png", Fifo},
        {"PictureMissing", AssetKind::Picture, "Title.png", Missing},
        {"PictureDanglingLink", AssetKind::Picture, "Title.png", DanglingLink},
        {"PictureUnreadable", AssetKind::Picture, "Title.png", Unreadable, true},
        {"ModelOfHugeVertexCount", AssetKind::Model, "Goal.mqo", HugeVertexCount},
        {"ModelOfHugeFaceCount", AssetKind::Model, "Goal.mqo", HugeFaceCount},
        {"ModelOfTooManyTriangles", AssetKind::Model, "Goal.mqo", TooManyTriangles},
        {"ModelOfTooManyMaterials", AssetKind::Model, "Goal.mqo", TooManyMaterials},
        {"ModelOfTooManyObjects", AssetKind::Model, "Goal.mqo", TooManyObjects},
        {"ModelOversized", AssetKind::Model, "Goal.mqo", OversizedDocument},
        {"ModelCutShort", AssetKind::Model, "Obstacle.mqo", HalfModel},
        {"ModelEmpty", AssetKind::Model, "Goal.mqo", Empty},
        {"ModelFolder", AssetKind::Model, "Goal.mqo", Folder},
        {"ModelFifo", AssetKind::Model, "Goal.mqo", Fifo},
        {"ModelUnreadable", AssetKind::Model, "Goal.mqo", Unreadable, true},
        {"WavDataLongerThanFile", AssetKind::Sound, "Hit.wav", WavDataTooLong},
        {"WavRiffLongerThanFile", AssetKind::Sound, "Hit.wav", WavRiffTooLong},
        {"WavOfDays", AssetKind::Sound, "Hit.wav", WavSlowRate},
        {"WavCutShort", AssetKind::Sound, "Hit.wav", HalfWav},
        {"Mp3OfElevenMinutes", AssetKind::Sound, "Clear.mp3", LongMp3},
        {"SoundOfText", AssetKind::Sound, "Clear.mp3", TextSound},
        {"SoundEmpty", AssetKind::Sound, "Clear.mp3", Empty},
        {"SoundFolder", AssetKind::Sound, "Clear.mp3", Folder},
        {"SoundFifo", AssetKind::Sound, "Clear.mp3", Fifo},
        {"SoundDanglingLink", AssetKind::Sound, "Clear.mp3", DanglingLink},
        {"SoundUnreadable", AssetKind::Sound, "Hit.wav", Unreadable, true},
    };
    return table;
}

const std::vector<BrokenFile>& LargestAcceptedTable()
{
    static const std::vector<BrokenFile> table = {
        {"LargestPicture", AssetKind::Picture, "Title.png", LargestPng},
        {"LargestModel", AssetKind::Model, "Goal.mqo", LargestModel},
    };
    return table;
}

int LoadAsset(AssetKind kind, const std::string& path)
{
    switch (kind) {
    case AssetKind::Picture: return LoadImageFile(path);
    case AssetKind::Model: return LoadModelFile(path);
    case AssetKind::Sound: return LoadSoundFile(path, 3);
    }
    // Reached only by a value outside the enum; -2 is also the handle a ChildLoad starts with.
    return -2;
}

namespace {

// A line of /proc/self/status, in kilobytes ("VmRSS", "VmHWM").
long StatusKb(const std::string& key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon stops a longer key from matching. For "VmRSS:   1234 kB" stol skips the blanks and
    // stops before the unit, giving 1234; an absent key gives -1.
    while (std::getline(status, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Starts the peak over again at the present resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5\n";
}

constexpr uid_t nobody = 65534;

// Runs the load as the unprivileged user when asked, and back.
int LoadAs(bool unprivileged, const std::function<int(const std::string&)>& load, const std::string& path)
{
    // Without root there is nothing to drop, and permissions already bind the process.
    const bool drop = unprivileged && geteuid() == 0;
    // The group changes first, while the process still has the right to do it. -3 and -4 mark a
    // failed switch, not a loader's answer.
    if (drop && (setegid(nobody) != 0 || seteuid(nobody) != 0)) return -3;
    const int handle = load(path);
    // The user comes back first, since restoring the group needs root again.
    if (drop && (seteuid(0) != 0 || setegid(0) != 0)) return -4;
    return handle;
}

}  // namespace

ChildLoad LoadInChild(const std::function<void()>& setUp, const std::function<int(const std::string&)>& load,
                      const std::string& path, bool unprivileged)
{
    // Both names carry the parent's pid, taken before the fork, so they differ from the file
    // LoadMeasured names by the child's pid.
    const fs::path report = fs::temp_directory_path() / ("velorin-load-" + std::to_string(getpid()) + ".txt");
    const fs::path err = fs::temp_directory_path() / ("velorin-load-" + std::to_string(getpid()) + ".err");
    // Leftovers must go, or a child that dies early would seem to have reported old results.
    fs::remove(report);
    fs::remove(err);

    const pid_t child = fork();
    if (child == 0) {
        // Runs before LoadMeasured takes its baseline, so memory used by the setup is not charged
        // to the load.
        setUp();
        const ChildLoad measured = LoadMeasured(load, path, unprivileged);
        std::ofstream(report) << measured.handle << " " << measured.peakGrowthKb << "\n";
        Write(err, measured.err);
        // Skips the exit handlers and stream flushes inherited from the test process; the report
        // is already closed by then.
        _exit(0);
    }

    ChildLoad result;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // WNOHANG returns 0 while the child still runs, which lets the loop watch the deadline.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // Reaps the killed child; the result keeps its defaults, so finished stays false.
            waitpid(child, &status, 0);
            return result;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // With no report to read, the handle stays -2 and the growth -1.
    std::istringstream(ReadAll(report)) >> result.handle >> result.peakGrowthKb;
    result.err = ReadAll(err);
    fs::remove(report);
    fs::remove(err);
    return result;
}

ChildLoad LoadMeasured(const std::function<int(const std::string&)>& load, const std::string& path,
                       bool unprivileged)
{
    const fs::path err = fs::temp_directory_path() / ("velorin-load-" + std::to_string(getpid()) + ".err");
    // Opened before any change of user, so the descriptor keeps working during an unprivileged
    // load.
    const int errFile = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Sends earlier buffered text to the old standard error, not into the capture.
    std::fflush(stderr);
    const int savedErr = dup(2);
    dup2(errFile, 2);
    ResetPeak();
    const long before = StatusKb("VmRSS");

    ChildLoad result;
    result.handle = LoadAs(unprivileged, load, path);
    // Read before the captured text is loaded, so that text does not count. A baseline of 50000
    // and a peak of 58000 give 8000.
    result.peakGrowthKb = StatusKb("VmHWM") - before;

    std::fflush(stderr);
    dup2(savedErr, 2);
    ::close(savedErr);
    ::close(errFile);
    result.finished = true;
    result.err = ReadAll(err);
    fs::remove(err);
    return result;
}

int LinesNaming(const std::string& text, const std::string& name)
{
    int count = 0;
    // Moving on by one character counts overlapping matches too: "aa" occurs twice in "aaa". Two
    // matches on one line count as two.
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) ++count;
    return count;
}
