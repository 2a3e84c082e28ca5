/*
 * Mirrors one file into browser storage and back, with kept as the last text known to be stored.
 * Restore fills both kept and the file; Keep and State compare the file's present bytes with kept,
 * so an unchanged file costs a read but no storage write.
 */
#include "platform/web/ProgressStore.h"

#include "platform/web/BrowserCalls.h"

#include <cstdio>
#include <cstdlib>

ProgressStore::ProgressStore(std::string name)
    : fileName(std::move(name)), storageKey("velorin/" + fileName)
{
}

std::optional<std::string> ProgressStore::ReadFile() const
{
    std::FILE* file = std::fopen(fileName.c_str(), "rb");
    if (!file) return std::nullopt;
    std::string bytes;
    char block[256];
    std::size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) bytes.append(block, got);
    std::fclose(file);
    return bytes;
}

void ProgressStore::Restore()
{
    char* text = velorin_storage_read(storageKey.c_str());
    if (!text) return;
    kept = std::string(text);
    std::free(text);
    std::FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) return;
    std::fwrite(kept->data(), 1, kept->size(), file);
    std::fclose(file);
}

void ProgressStore::KeepWhole()
{
    // An empty kept equals no file content, not even an empty file's, so Keep cannot skip the
    // write.
    kept.reset();
    Keep();
}

void ProgressStore::Keep()
{
    const std::optional<std::string> bytes = ReadFile();
    // Without a file, storage stays as it is. Further down, kept changes only when the write
    // succeeds, so a failed one is tried again at the next Keep.
    if (!bytes || bytes == kept) return;
    // The file holds decimal text; storage keeps text up to the first zero byte.
    if (velorin_storage_write(storageKey.c_str(), bytes->c_str())) kept = bytes;
}

ProgressStore::Kept ProgressStore::State() const
{
    const std::optional<std::string> bytes = ReadFile();
    if (!bytes) return Kept::NoFile;
    return bytes == kept ? Kept::Yes : Kept::No;
}
