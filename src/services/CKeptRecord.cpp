#include "services/CKeptRecord.h"

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "services/CSaveSeal.h"
#include "services/CUserData.h"

bool CKeptRecord::Read(engine::SettingsStore* store, const char* key, const std::string& what,
                       const Parse& parse) {
    if (!store || !store->HasKey(key))
        return false;
    std::string reason = "not text";
    const bool text = store->HoldsString(key);
    const std::string raw = text ? store->GetString(key) : std::to_string(store->GetInt(key));
    if (text && parse(raw, reason))
        return true;
    const std::string aside = CSaveSeal::FreeKey(*store, std::string(key) + ".damaged");
    engine::Log::Error(what + " unreadable (" + reason + "): starting empty, the old record kept as \"" +
                       aside + "\"");
    CUserData::WriteValues(store, {{aside, raw}, {key, std::nullopt}});
    return false;
}
