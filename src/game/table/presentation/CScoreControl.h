#pragma once
// One score badge: a total text ("score/text" under the part "score") and five outcome marks
// ("blackjack", "score21", "win", "lose", "bust"). Showing one of the six parts through its operation
// hides the other five. The badge is shown exactly while its node is active.
#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/core/Object.h"

namespace engine {
class Node;
class Text;
} // namespace engine

class CScoreControl {
public:
    static std::unique_ptr<CScoreControl> Create(engine::Node* target);
    CScoreControl* Init(engine::Node* target);

    void Show(bool visible);
    bool IsVisible() const;
    void SetScore(const std::string& text);
    void ShowScore(bool visible);
    void ShowBlackJack(bool visible);
    void ShowScore21(bool visible);
    void ShowWin(bool visible);
    void ShowLose(bool visible);
    void ShowBust(bool visible);
    void SetPos(float x, float y);
    engine::Node* GetTarget() const { return mTarget.Get(); }
    engine::Node* GetTransform() const { return mTransform.Get(); }
    // For tests: the total text ("" without one).
    std::string GetScoreText() const;

private:
    // Switches one mark; when it is shown, hides "score" and the other marks.
    void ShowMark(const engine::Handle<engine::Node>& mark, bool visible);
    void HideAllBut(const engine::Node* keep);

    engine::Handle<engine::Node> mTarget;
    engine::Handle<engine::Node> mTransform;
    engine::Handle<engine::Text> mScore;
    engine::Handle<engine::Node> mScoreRoot;
    engine::Handle<engine::Node> mBlackJack;
    engine::Handle<engine::Node> mScore21;
    engine::Handle<engine::Node> mWin;
    engine::Handle<engine::Node> mLose;
    engine::Handle<engine::Node> mBust;
};
