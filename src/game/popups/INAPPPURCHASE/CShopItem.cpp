/*
 * Binds one shop row to its scene nodes: Init looks the children up once under the target, and the
 * other methods work through the stored handles. Text access checks its handle first, so a row
 * with a missing text node ignores writes and reads back an empty string.
 */
#include "game/popups/INAPPPURCHASE/CShopItem.h"

#include "engine/core/Node.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"

std::unique_ptr<CShopItem> CShopItem::Create(engine::Node* target) {
    auto item = std::make_unique<CShopItem>();
    item->Init(target);
    return item;
}

void CShopItem::Init(engine::Node* target) {
    // A null target is accepted: the icon handles become null and the row object still exists, so
    // the shop can hold it.
    mTarget = target;
    mIcon1 = target ? target->Find("icon1") : nullptr;
    mIcon2 = target ? target->Find("icon2") : nullptr;
    mIcon3 = target ? target->Find("icon3") : nullptr;
    mIcon4 = target ? target->Find("icon4") : nullptr;
    mChip = CUIUtil::FindText(target, "chiptext");
    mPrice = CUIUtil::FindText(target, "pricetext");
}

void CShopItem::Show(bool visible) {
    CUIUtil::Show(mTarget.Get(), visible);
}

engine::Node* CShopItem::Icon(int index) const {
    switch (index) {
    case 0:
        return mIcon1.Get();
    case 1:
        return mIcon2.Get();
    case 2:
        return mIcon3.Get();
    case 3:
        return mIcon4.Get();
    default:
        return nullptr;
    }
}

void CShopItem::ShowIcon(int index) {
    // ShowIcon(2) shows icon3 and hides the rest; an index outside 0..3 matches no pass and hides
    // all four.
    for (int i = 0; i < 4; ++i)
        ShowIconOnly(i, i == index);
}

void CShopItem::ShowIconOnly(int index, bool visible) {
    CUIUtil::Show(Icon(index), visible);
}

void CShopItem::SetItemName(const std::string& name) {
    if (engine::Text* t = mChip.Get())
        t->SetText(name);
}

void CShopItem::SetPrice(const std::string& price) {
    if (engine::Text* t = mPrice.Get())
        t->SetText(price);
}

void CShopItem::SetBuyButtonListener(std::function<void()> listener) {
    CUIUtil::AddButtonListener(mTarget.Get(), "buybtn", std::move(listener));
}

std::string CShopItem::GetItemName() const {
    return mChip.Get() ? mChip->GetText() : std::string();
}
std::string CShopItem::GetPrice() const {
    return mPrice.Get() ? mPrice->GetText() : std::string();
}
