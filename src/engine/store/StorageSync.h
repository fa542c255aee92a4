#pragma once
// When a written file is kept. On the desktop a crash-safe write is stored once it returns. In the
// browser the data folder is a copy in memory that the page writes back to IndexedDB (web/pre.js) after
// every crash-safe save; the browser answers a few milliseconds later, and may answer that it failed
// (a full disk, storage cleared or refused). A ticket names the write-back that covers the writes so far.
#include <cstdint>
#include <string>

#ifdef TABLORA_TESTING
#include <functional>
#endif

namespace engine::StorageSync {

enum class Outcome {
    Stored,  // the write-back covering the ticket is in storage (or a later one that covers it too)
    Pending, // not answered yet
    Failed,  // the write-back failed and no later one has stored it yet
};

// Whether folder is such a copy in memory that the page writes back (in the browser, a folder mounted
// from IndexedDB with the page's write-back present); false on the desktop.
bool IsWrittenBack(const std::string& folder);
// Asks the page for a write-back of the folder (after the frame), which first writes the files kept in
// memory (FileSystem::FlushHeldInMemory); nothing on the desktop.
void AskWriteBack();
// The write-back that covers every write made so far; 0 when every write is stored as it returns.
std::uint64_t Ticket();
// The state of that write-back; on Failed, error says why in the browser's words.
Outcome Check(std::uint64_t ticket, std::string* error);

#ifdef TABLORA_TESTING
// Test-only: a write-back that answers later, as the browser's does, on any platform (empty functions:
// the platform's own again).
namespace Testing {
void SetPlatform(std::function<std::uint64_t()> ticket,
                 std::function<Outcome(std::uint64_t ticket, std::string* error)> check);
}
#endif

} // namespace engine::StorageSync
