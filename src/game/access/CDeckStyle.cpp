#include "game/access/CDeckStyle.h"

#include "BLACK_JACK/CBJCardInfo.h"
#include "engine/assets/ResourceLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/access/CAccessSettings.h"
#include "game/table/CBlackJack.h"
#include "game/table/presentation/CCardClip.h"

void CDeckStyle::Update() {
    const CBlackJack* table = CBlackJack::GetInstance();
    if (!table || !table->IsInit())
        return;
    // The plain deck is the table's own: nothing to do until a setting differs.
    const int key = (CAccessSettings::IsFourColourDeck() ? 1000 : 0) + CAccessSettings::GetTextPercent();
    if (key != mKey) {
        mKey = key;
        Apply(CAccessSettings::CardFolders());
    }
}

void CDeckStyle::Apply(const std::vector<std::string>& folders) {
    mApplied = folders;
    CBlackJack* table = CBlackJack::GetInstance();
    engine::ResourceLoader* loader = engine::ResourceLoader::Current();
    if (!table || !loader)
        return;
    std::vector<CBlackJack::SpriteList> found;
    for (const std::string& folder : folders)
        found.push_back(loader->LoadAllSprites(folder));
    const CBlackJack::SpriteList old = table->GetCardSprites();
    CBlackJack::SpriteList faces;
    for (int32_t code = 0; code <= BLACK_JACK::CBJCardInfo::CARD_BACK; ++code) {
        const std::string name = BLACK_JACK::CBJCardInfo::GetPrintText(code);
        engine::SpritePtr face;
        for (const auto& list : found)
            if ((face = CBlackJack::FindSpriteByName(name, list)))
                break;
        if (!face && static_cast<size_t>(code) < old.size())
            face = old[static_cast<size_t>(code)]; // a face the deck lacks keeps its old look
        if (!face)
            engine::Log::Error("card not found : " + name);
        faces.push_back(std::move(face));
    }
    table->SetCardSprites(faces);
    auto restyle = [&](const CBlackJack::CardList& clips) {
        for (CCardClip* clip : clips) {
            if (!clip)
                continue;
            clip->SetCardSprite(faces);
            const auto* renderer = clip->GetNode()->GetComponent<engine::SpriteRenderer>();
            const int32_t code = clip->GetCardNumber();
            const bool faceUp = renderer && code >= 0 && static_cast<size_t>(code) < old.size() &&
                                code != BLACK_JACK::CBJCardInfo::CARD_BACK &&
                                renderer->GetSprite() == old[static_cast<size_t>(code)];
            if (faceUp)
                clip->SetCardFrame(code);
        }
    };
    for (int32_t hand = 0; hand < BLACK_JACK::CBlackJackGame::PLAYER_HAND_MAX; ++hand)
        restyle(table->GetHandCardList(hand));
    restyle(table->GetDealerCardList());
}
