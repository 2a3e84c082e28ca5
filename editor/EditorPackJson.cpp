/*
 * Turns the outcome of reading a stage pack into JSON built by appending text. velorin_read_pack
 * views the raw bytes, Read passes them to StagePackReader and writes out either the pack or the
 * problems, and the result is copied into a block that C code can free. Names, hashes, records and
 * problem lines all go through Quoted, so a new text field must too, or a quote in it would break
 * the JSON. No state is kept between calls.
 */
#include "editor/EditorPackJson.h"

#include "play/PatternNames.h"
#include "play/PlayJson.h"
#include "play/StagePack.h"
#include "play/StagePackReader.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

std::string EditorPackJson::Quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Unsigned, because where char is signed the bytes from 0x80 up would be negative and pass
        // the test below 0x20; this way UTF-8 is copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string EditorPackJson::Read(std::string_view text, const std::string& fileName)
{
    std::vector<std::string> problems;
    const std::optional<StagePack> pack = StagePackReader::Read(text, fileName, problems);
    if (!pack) {
        std::string json = "{\"ok\":false,\"problems\":[";
        for (std::size_t i = 0; i < problems.size(); ++i) json += (i ? "," : "") + Quoted(problems[i]);
        return json + "]}";
    }
    std::string json = "{\"ok\":true,\"name\":" + Quoted(pack->name) + ",\"author\":" + Quoted(pack->author) + ",\"stages\":[";
    for (std::size_t stage = 0; stage < pack->stages.size(); ++stage) {
        json += (stage ? "," : "");
        json += "{\"hash\":" + Quoted(pack->StageHash(static_cast<std::int32_t>(stage))) + ",\"obstacles\":[";
        const auto& rows = pack->stages[stage];
        for (std::size_t i = 0; i < rows.size(); ++i) {
            json += (i ? "," : "");
            json += "{\"pattern\":" + Quoted(PatternName(rows[i].pattern)) + ",\"x\":" + JsonNumber(rows[i].x) +
                    ",\"y\":" + JsonNumber(rows[i].y) + "}";
        }
        json += "]}";
    }
    json += "],\"proofs\":[";
    for (std::size_t i = 0; i < pack->proofs.size(); ++i) {
        const StageProof& proof = pack->proofs[i];
        json += (i ? "," : "");
        json += "{\"stage\":" + std::to_string(proof.stage) + ",\"hash\":" + Quoted(proof.stageHash) +
                ",\"record\":" + Quoted(proof.record) + "}";
    }
    return json + "]}";
}

// Called by the editor's page on the game's module: the text's bytes, whole
// (length of them: a NUL among them is the reader's to refuse, as in a file),
// and the name in, the JSON out, each a block from malloc (the JSON is the
// caller's to free).
extern "C" char* velorin_read_pack(const char* bytes, int length, const char* fileName)
{
    // A negative length cast to size_t would become huge, so it gives an empty text, as a null
    // pointer does.
    const std::string_view text = bytes && length > 0 ? std::string_view(bytes, static_cast<std::size_t>(length)) : "";
    const std::string json = EditorPackJson::Read(text, fileName ? fileName : "the pack");
    char* out = static_cast<char*>(std::malloc(json.size() + 1));
    if (out) std::memcpy(out, json.c_str(), json.size() + 1);
    return out;
}
