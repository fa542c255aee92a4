/*
 * Shows a bet as a pile of equal chip images with an amount label. Init finds the label and the
 * images under the stack's node and hides the images; ShowChip then sets how many are visible and
 * with which shared sprite, while SetCredit sets the text separately. Nodes are held by handles
 * and tested before use, so a missing part is skipped.
 */
#include "game/table/presentation/CChipControl.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/CUIUtil.h"

std::unique_ptr<CChipControl> CChipControl::Create(engine::Node* target, SharedSprites chipSprite) {
    auto stack = std::make_unique<CChipControl>();
    stack->Init(target, std::move(chipSprite));
    return stack;
}

CChipControl* CChipControl::Init(engine::Node* target, SharedSprites chipSprite) {
    mTarget = target;
    mTransform = target;
    mChipSprite = std::move(chipSprite);
    mCoinText = CUIUtil::FindText(target, "Text");
    // A missing stack is reported once by whoever looked it up; only a stack's missing parts here.
    if (target && !mCoinText)
        engine::Log::Error("betting chip coin text not found.");
    InitChips();
    return this;
}

void CChipControl::InitChips() {
    // Emptied first, so a repeated call rebuilds the list instead of adding ten more entries.
    mChips.clear();
    engine::Node* target = mTarget.Get();
    for (int i = 1; i <= MAX_CHIPS; ++i) {
        const std::string name = "chip" + std::to_string(i);
        engine::Node* chip = target ? target->Find(name) : nullptr;
        if (!chip) {
            if (target)
                engine::Log::Error(name + " not found");
        } else if (chip->IsActiveSelf()) {
            chip->SetActive(false);
        }
        // A missing image keeps its place in the list, so index k is always image k + 1.
        mChips.emplace_back(chip);
    }
}

void CChipControl::Show(bool visible) {
    CUIUtil::Show(mTarget.Get(), visible);
}

bool CChipControl::IsVisible() const {
    engine::Node* target = mTarget.Get();
    return target && target->IsActiveSelf();
}

// With count 3, images 0 to 2 are shown and 3 to 9 hidden. A count of zero or less hides the whole
// pile, and one above ten shows all ten.
void CChipControl::ShowChip(int32_t count, int32_t chipIndex) {
    for (int32_t k = 0; k < static_cast<int32_t>(mChips.size()); ++k)
        ShowChip(k, k < count, chipIndex);
}

// A chipIndex outside the sprite list still changes visibility, but the image keeps its former
// sprite. Hiding never touches the sprite.
void CChipControl::ShowChip(int32_t index, bool visible, int32_t chipIndex) {
    if (index < 0 || index >= static_cast<int32_t>(mChips.size()))
        return;
    engine::Node* chip = mChips[static_cast<size_t>(index)].Get();
    if (!chip)
        return;
    CUIUtil::Show(chip, visible);
    if (visible && mChipSprite && chipIndex >= 0 && chipIndex < static_cast<int32_t>(mChipSprite->size()))
        CUIUtil::ChangeImageSprite(chip, (*mChipSprite)[static_cast<size_t>(chipIndex)]);
}

void CChipControl::SetCredit(const std::string& text) {
    if (engine::Text* label = mCoinText.Get())
        label->SetText(text);
}

std::string CChipControl::GetCredit() const {
    engine::Text* label = mCoinText.Get();
    return label ? label->GetText() : std::string();
}

void CChipControl::HideAllChips() {
    for (const auto& chip : mChips)
        if (engine::Node* n = chip.Get(); n && n->IsActiveSelf())
            n->SetActive(false);
}

// Looks at each image's own active flag, so a hidden stack still reports the images it would show.
int32_t CChipControl::GetShownChipCount() const {
    int32_t shown = 0;
    for (const auto& chip : mChips)
        if (engine::Node* n = chip.Get(); n && n->IsActiveSelf())
            ++shown;
    return shown;
}

void CChipControl::SetPos(float x, float y) {
    CUIUtil::SetPos(mTransform.Get(), x, y);
}

void CChipControl::SetScale(float s) {
    if (engine::Node* n = mTransform.Get())
        n->SetLocalScale({s, s, 1});
}
