/*
 * Carries out the storage steps of RecordsTextStore with calls into the page, turning each call's
 * result code into a Found value or a bool. The browser's own words come back as heap blocks,
 * which TakeText copies and frees. The object holds only its key between calls, so each step asks
 * the browser afresh.
 */
#include "app/web/PageRecords.h"

#include "app/RecordsText.h"
#include "platform/web/BrowserCalls.h"

#include <cstdlib>

namespace {

// A text the page hands over in a block the caller frees; "" for none.
std::string TakeText(char* text)
{
    std::string taken = text ? text : "";
    std::free(text);
    return taken;
}

// Why the browser did not keep a text, from what its call returned.
std::string Refusal(int result, char* reason)
{
    // Taken before the test so that the block is freed on the full path too, where its words go
    // unused.
    const std::string why = TakeText(reason);
    if (result == PageStorageFull) return "the browser's storage for this page is full";
    return "the browser refused: " + why;
}

}  // namespace

// The base is initialised before key, so the full name is built anew for it instead of being read
// from the member.
PageRecords::PageRecords(const std::string& fileName)
    : RecordsTextStore(keyPrefix + fileName, "records text " + (keyPrefix + fileName) + " in this browser's storage",
                       "text"),
      key(keyPrefix + fileName)
{
}

PageRecords::Found PageRecords::Load(std::string& text, std::string& reason)
{
    int length = 0;
    int state = PageStorageNothing;
    char* refusal = nullptr;
    char* bytes = velorin_storage_read_text(key.c_str(), static_cast<int>(RecordsText::maxBytes), &length, &state, &refusal);
    if (state == PageStorageRefused) {
        std::free(bytes);
        reason = "the browser refused: " + TakeText(refusal);
        return Found::Refused;
    }
    if (state == PageStorageTooLarge) return Found::TooLarge;
    if (state != PageStorageText || !bytes) {
        std::free(bytes);
        return Found::Missing;
    }
    // Assigned by length, so a NUL inside the text does not cut it short.
    text.assign(bytes, static_cast<std::size_t>(length));
    std::free(bytes);
    return Found::Text;
}

bool PageRecords::Taken(const std::string& otherName)
{
    // Asked for none of its bytes: only whether there is a text.
    int length = 0;
    int state = PageStorageNothing;
    char* refusal = nullptr;
    std::free(velorin_storage_read_text(otherName.c_str(), 0, &length, &state, &refusal));
    std::free(refusal);
    // A refusal counts as taken too: a name passes as free only when the browser reports nothing
    // under it.
    return state != PageStorageNothing;
}

bool PageRecords::MoveTo(const std::string& otherName, std::string& reason)
{
    char* refusal = nullptr;
    const int result = velorin_storage_move_text(key.c_str(), otherName.c_str(), &refusal);
    if (result == PageStorageKept) return true;
    reason = Refusal(result, refusal);
    return false;
}

bool PageRecords::Keep(const std::string& text, std::string& reason)
{
    char* refusal = nullptr;
    const int result = velorin_storage_write_text(key.c_str(), text.c_str(), &refusal);
    if (result == PageStorageKept) return true;
    reason = Refusal(result, refusal);
    return false;
}
