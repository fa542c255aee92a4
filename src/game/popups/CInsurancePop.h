#pragma once
// The insurance offer under a dealer's ace: the cost and the player's first two cards, yes or no. Each
// offer is answered exactly once, by the first of yes, no or Close (the registry's close-all, which counts
// as no); later presses or closes deliver nothing. The controls are looked up on the first OpenPopup.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
class Image;
} // namespace engine

class CInsurancePop : public engine::Component {
public:
    using OnInsPopupResult = std::function<void(bool isYes)>;

    // credit: the insurance cost; cardNumber1/2: card codes 0..51 indexing cardList, the card sprites by
    // code. Replaces a pending offer without answering it.
    void OpenPopup(int64_t credit, int32_t cardNumber1, int32_t cardNumber2,
                   const std::vector<engine::SpritePtr>& cardList, OnInsPopupResult callback);
    void OnClickYes();
    void OnClickNo();
    // Hides; a pending offer is answered no.
    void Close();
    void SetCredit(int64_t credit);
    // 9999 and below as they are; then K, M and B with at most two decimals ("12.5K", "1.23M", "3B").
    static std::string GetCreditText(int64_t credit);
    void ShowPopup(bool isVisible);
    // The registry's name for ShowPopup.
    void Show(bool visible) { ShowPopup(visible); }
    void Init();

    void Awake() override;
    void OnDestroy() override;

    bool IsWaiting() const { return static_cast<bool>(mCallback); }

private:
    void Deliver(bool isYes);
    static void SetCard(engine::Image* image, int32_t code, const std::vector<engine::SpritePtr>& cardList);

    OnInsPopupResult mCallback;
    bool mInit = false;
    engine::Handle<engine::Text> mInsuranceCredit;
    engine::Handle<engine::Image> mCard1;
    engine::Handle<engine::Image> mCard2;
};
