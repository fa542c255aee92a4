#include "engine/store/StorageSync.h"

#include <optional>
#include <utility>

#include "engine/platform/FileSystem.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// The page's write-back queue (web/pre.js); absent where nothing writes back (the tests under node).
// clang-format off
EM_JS(double, tablora_storage_ticket, (), {
    return Module.tabloraPersistTicket ? Module.tabloraPersistTicket() : 0;
});
EM_JS(int, tablora_storage_check, (double ticket, char* error, int size), {
    if (!Module.tabloraPersistOutcome) return 0;
    var r = Module.tabloraPersistOutcome(ticket);
    if (r.state === 2) stringToUTF8(r.error || "unknown error", error, size);
    return r.state;
});
EM_JS(void, tablora_storage_ask_write_back, (), {
    if (Module.tabloraPersist) Module.tabloraPersist();
});
EM_JS(int, tablora_storage_written_back, (const char* folder), {
    if (!Module.tabloraPersist || typeof IDBFS === "undefined") return 0;
    try {
        return FS.lookupPath(UTF8ToString(folder)).node.mount.type === IDBFS ? 1 : 0;
    } catch (e) {
        return 0;
    }
});
// clang-format on
#endif

namespace engine::StorageSync {

#ifdef TABLORA_TESTING
namespace {
std::function<std::uint64_t()> gTicket;
std::function<Outcome(std::uint64_t, std::string*)> gCheck;
} // namespace

void Testing::SetPlatform(std::function<std::uint64_t()> ticket,
                          std::function<Outcome(std::uint64_t, std::string*)> check) {
    gTicket = std::move(ticket);
    gCheck = std::move(check);
}
#endif

namespace {
// A test's write-back, when one is put in.
[[maybe_unused]] bool Overridden() {
#ifdef TABLORA_TESTING
    return gTicket && gCheck;
#else
    return false;
#endif
}
} // namespace

#ifdef __EMSCRIPTEN__
bool IsWrittenBack(const std::string& folder) {
    return tablora_storage_written_back(folder.c_str()) != 0;
}

void AskWriteBack() {
    tablora_storage_ask_write_back();
}

std::uint64_t Ticket() {
#ifdef TABLORA_TESTING
    if (Overridden())
        return gTicket();
#endif
    return static_cast<std::uint64_t>(tablora_storage_ticket());
}

Outcome Check(std::uint64_t ticket, std::string* error) {
#ifdef TABLORA_TESTING
    if (Overridden())
        return gCheck(ticket, error);
#endif
    char text[256] = {};
    switch (tablora_storage_check(static_cast<double>(ticket), text, sizeof text)) {
    case 0:
        return Outcome::Stored;
    case 1:
        return Outcome::Pending;
    default:
        if (error)
            *error = text;
        return Outcome::Failed;
    }
}
#else
bool IsWrittenBack(const std::string&) {
    return false;
}

void AskWriteBack() {}

std::uint64_t Ticket() {
#ifdef TABLORA_TESTING
    if (Overridden())
        return gTicket();
#endif
    return 0; // WriteFileAtomic has stored it when it returns
}

Outcome Check([[maybe_unused]] std::uint64_t ticket, [[maybe_unused]] std::string* error) {
#ifdef TABLORA_TESTING
    if (Overridden())
        return gCheck(ticket, error);
#endif
    return Outcome::Stored;
}
#endif

} // namespace engine::StorageSync

#ifdef __EMSCRIPTEN__
// The page's write-back writes the files kept in memory first: null when all were written, else why not.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tablora_flush_writes() {
    static std::string failure;
    const std::optional<std::string> error = engine::FileSystem::FlushHeldInMemory();
    failure = error.value_or("");
    return error ? failure.c_str() : nullptr;
}
#endif
