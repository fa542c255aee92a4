#pragma once
// The scene: owns the node tree and runs the frame. Each Step: deliver queued input (pointer events, back
// key, text) -> Start/Update of active components (creation order) -> advance tweens by the frame time ->
// poll platform services -> destroy nodes marked during the frame. Drawing is separate: the backend asks
// for the draw list only when the visual version changed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/DrawList.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/Node.h"
#include "engine/core/NodeRegistry.h"
#include "engine/core/SceneSystem.h"

namespace engine {

class AudioDevice;

struct Camera {
    float orthographicSize = 384; // half-height of the view in world units
};

class Scene final : public NodeRegistry {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game runs in (set by the app or a test); may be null.
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    Node* GetRoot() const { return mRoot.get(); }
    // "/A/B" from the root; "A/B" also from the root.
    Node* Find(std::string_view path) const;

    // --- frame
    void Step();
    uint64_t GetFrameCount() const { return mFrameCount; }
    bool IsInFrame() const { return mInFrame; }
    void FlushDestroyed();
    // Called once per frame after the tweens (HTTP, purchases); returns true while it has work under way
    // (a request in flight, an answer due), which keeps the frames coming. Returns an id for RemovePoller.
    int AddPoller(std::function<bool()> poll);
    void RemovePoller(int id);
    // Work done ahead in the platform's idle time, outside the frames (the browser's idle callbacks, the
    // desktop before it sleeps), so that a later frame finds it done: work() does one piece and returns
    // true while more is left. A frame that needs what was not done yet still does it itself. Returns an
    // id for RemoveIdleWork.
    int AddIdleWork(std::function<bool()> work);
    void RemoveIdleWork(int id);
    // One piece of each idle work; true while any has more left.
    bool RunIdleWork();
    // After a Step: true when no frame would change anything before the next input, so the loop may sleep
    // until then. False while input is queued, a node waits to be woken or destroyed, a component has not
    // started or needs the next frame (NeedsNextFrame), a system is busy, a poller had work under way at
    // its last poll, the last Step destroyed nodes (what referred to them notices on the next frame), or
    // no Step ran yet.
    bool IsQuiet() const;

    // The scene's system of type T (tweens, ...), made on first use; advanced each frame after Update, in
    // the order they were first asked for.
    template <class T> T& System() {
        for (auto& s : mSystems)
            if (auto* t = dynamic_cast<T*>(s.get()))
                return *t;
        mSystems.push_back(std::make_unique<T>());
        return static_cast<T&>(*mSystems.back());
    }
    Camera& MainCamera() { return mCamera; }
    const Camera& MainCamera() const { return mCamera; }
    // How fast game time runs against the frame time: the systems (tweens) advance by the frame time
    // times this, and so do the delayed actions of whoever reads it (the table's round). 1 by default.
    float GetTimeScale() const { return mTimeScale; }
    void SetTimeScale(float scale) { mTimeScale = scale > 0 ? scale : 1.0f; }

    // --- application
    Vec2 GetScreenSize() const { return mScreen; }
    void SetScreenSize(Vec2 pixels);
    int GetTargetFrameRate() const { return mTargetFrameRate; }
    void SetTargetFrameRate(int fps) { mTargetFrameRate = fps; }
    void RequestQuit() { mQuitRequested = true; }
    bool IsQuitRequested() const { return mQuitRequested; }

    AudioDevice* GetAudio() const { return mAudio; }
    void SetAudio(AudioDevice* audio) { mAudio = audio; }

    // --- input (queued by the backend or a script, delivered at the start of the next Step)
    void QueuePointerDown(Vec2 screen);
    void QueuePointerUp(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueueBackKey();
    void QueueText(std::string utf8);
    void QueueEditKey(EditKey key);
    // True during the frame in which the back key was delivered.
    bool GetBackKeyDown() const { return mBackKeyDown; }
    // A key of the game's keyboard play by name ("h", "1", "space", "enter", "left", ...). Delivered only
    // while no text field has the focus (typing there is text, not play); readable during that frame.
    void QueueKey(std::string name);
    const std::vector<std::string>& GetKeysDown() const { return mKeysDown; }

    // The pointer target that a tap at this screen point would reach, and the node it sits on.
    struct Hit {
        Node* node = nullptr;        // node of the topmost raycast graphic
        Component* target = nullptr; // component taking the event (a PointerTarget), may be null
    };
    Hit HitTest(Vec2 screen) const;
    Vec2 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    // The screen rectangle a node's rectangle covers: its top-left corner and its size, in screen pixels.
    std::pair<Vec2, Vec2> ScreenBounds(const Node& node) const;
    Component* GetFocused() const { return mFocused.Get(); }
    void SetFocused(Component* c);

    // --- drawing
    uint64_t GetVisualVersion() const { return mVisualVersion; }
    void MarkDirty() override { ++mVisualVersion; }
    void CollectDrawList(DrawList& out) const;

    // --- engine internals
    void RegisterComponent(Component* c) override;
    void UnregisterComponent(Component* c) override;
    void ScheduleDestroy(Node* node) override;
    // While loading, new components wait for EndLoading to be woken (fields first, then Awake).
    void BeginLoading() { ++mLoading; }
    void EndLoading();
    bool IsLoading() const { return mLoading > 0; }
    void Wake(Component* c) override;

private:
    struct QueuedInput {
        enum class Kind { Down, Up, Move, Back, Text, Key, GameKey } kind;
        Vec2 pos;
        std::string text;
        EditKey key = EditKey::Enter;
    };
    void DeliverInput();
    void DeliverPointer(const QueuedInput& in);
    void DestroyNow(Node* node);

    std::unique_ptr<Node> mRoot;
    std::vector<std::unique_ptr<SceneSystem>> mSystems;
    std::vector<Component*> mComponents; // creation order; null slots compacted after Update
    std::vector<Handle<Component>> mPendingWake;
    std::vector<Handle<Node>> mPendingDestroy;
    std::vector<std::pair<int, std::function<bool()>>> mPollers;
    std::vector<std::pair<int, std::function<bool()>>> mIdleWork;
    bool mPollersBusy = true; // as of the last Step
    bool mDestroyedInStep = false;
    int mNextPollerId = 1;
    std::vector<QueuedInput> mInput;
    Camera mCamera;
    Vec2 mScreen{1366, 768};
    float mTimeScale = 1;
    int mTargetFrameRate = 60;
    bool mQuitRequested = false;
    AudioDevice* mAudio = nullptr;
    uint64_t mFrameCount = 0;
    uint64_t mVisualVersion = 1;
    bool mInFrame = false;
    bool mBackKeyDown = false;
    std::vector<std::string> mKeysDown;
    int mLoading = 0;
    Handle<Component> mPressed;
    Handle<Component> mHovered;
    Handle<Component> mFocused;
};

} // namespace engine
