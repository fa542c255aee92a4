#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* gCurrent = nullptr;

const RaycastTarget* RaycastGraphicOn(const Node& node) {
    for (const auto& c : node.GetComponents())
        if (auto* r = c->AsRaycastTarget(); r && c->IsEnabled() && r->IsRaycastTarget())
            return r;
    return nullptr;
}

Component* PointerTargetOn(const Node& node) {
    for (const auto& c : node.GetComponents())
        if (dynamic_cast<PointerTarget*>(c.get()) && c->IsEnabled() && c->IsAwake())
            return c.get();
    return nullptr;
}

bool Contains(const Node& node, const RaycastTarget& target, const Mat4& world, Vec2 p) {
    const Vec3 local = world.InverseAffine().TransformPoint({p.x, p.y, 0});
    const Vec2 hit = target.GetHitSize();
    const Vec2 half{std::max(node.GetSize().x, hit.x) * 0.5f, std::max(node.GetSize().y, hit.y) * 0.5f};
    return local.x >= -half.x && local.x <= half.x && local.y >= -half.y && local.y <= half.y;
}

void HitWalk(const Node& node, const Mat4& parentWorld, Vec2 p, const Node*& best) {
    if (!node.IsActiveSelf() || node.IsDestroyPending())
        return;
    const Mat4 world = parentWorld * node.GetLocalMatrix();
    if (const RaycastTarget* r = RaycastGraphicOn(node); r && Contains(node, *r, world, p))
        best = &node;
    for (size_t i = 0; i < node.GetChildCount(); ++i)
        HitWalk(*node.GetChild(i), world, p, best);
}

void DrawWalk(const Node& node, const Mat4& parentWorld, DrawList& out) {
    if (!node.IsActiveSelf() || node.IsDestroyPending())
        return;
    const Mat4 world = parentWorld * node.GetLocalMatrix();
    for (const auto& c : node.GetComponents())
        if (auto* d = c->AsDrawable(); d && c->IsEnabled())
            d->CollectDraw(world, out);
    for (size_t i = 0; i < node.GetChildCount(); ++i)
        DrawWalk(*node.GetChild(i), world, out);
}

template <class F> void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + ": " + e.what());
    } catch (...) {
        Log::Error(std::string(what) + ": unknown exception");
    }
}
} // namespace

Scene::Scene() : mRoot(std::make_unique<Node>("")) {
    mRoot->mScene = this;
    mRoot->mRegistry = this;
}

Scene::~Scene() {
    if (gCurrent == this)
        gCurrent = nullptr;
    // OnDestroy for everything that woke, then free the tree while the registry still exists.
    for (Component* c : mComponents)
        if (c && c->mAwake && !c->mDestroyed) {
            c->mDestroyed = true;
            Guarded("OnDestroy", [&] { c->OnDestroy(); });
        }
    for (auto& s : mSystems)
        s->Clear();
    mRoot.reset();
}

Scene* Scene::Current() {
    return gCurrent;
}
void Scene::SetCurrent(Scene* scene) {
    gCurrent = scene;
}

Node* Scene::Find(std::string_view path) const {
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    return mRoot->Find(path);
}

void Scene::Step() {
    mInFrame = true;
    ++mFrameCount;
    mDestroyedInStep = false;
    DeliverInput();

    for (size_t i = 0; i < mComponents.size(); ++i) {
        Component* c = mComponents[i];
        if (c && c->mAwake && !c->mStarted && c->IsActiveAndEnabled()) {
            c->mStarted = true;
            Guarded("Start", [&] { c->Start(); });
        }
    }
    const size_t count = mComponents.size();
    for (size_t i = 0; i < count && i < mComponents.size(); ++i) {
        Component* c = mComponents[i];
        if (c && c->mStarted && c->IsActiveAndEnabled())
            Guarded("Update", [&] { c->Update(); });
    }
    std::erase(mComponents, nullptr);

    const float dt = Clock::Get().FrameTime() * mTimeScale;
    for (size_t i = 0; i < mSystems.size(); ++i)
        if (mSystems[i]->Advance(dt))
            MarkDirty();

    bool pollersBusy = false;
    for (size_t i = 0; i < mPollers.size(); ++i) {
        auto poll = mPollers[i].second; // a poller may remove itself
        // A poller that threw has not said it is done: keep the frames coming.
        bool busy = true;
        Guarded("poll", [&] { busy = poll(); });
        pollersBusy = pollersBusy || busy;
    }
    mPollersBusy = pollersBusy;

    FlushDestroyed();
    mBackKeyDown = false;
    mKeysDown.clear();
    mInFrame = false;
}

int Scene::AddPoller(std::function<bool()> poll) {
    const int id = mNextPollerId++;
    mPollers.emplace_back(id, std::move(poll));
    // It has not answered yet.
    mPollersBusy = true;
    return id;
}

bool Scene::IsQuiet() const {
    if (mFrameCount == 0 || mPollersBusy || mDestroyedInStep || !mInput.empty() || !mPendingWake.empty() ||
        !mPendingDestroy.empty())
        return false;
    for (const auto& s : mSystems)
        if (s->IsBusy())
            return false;
    for (const Component* c : mComponents)
        if (c && c->mAwake && !c->mDestroyed && c->IsActiveAndEnabled() &&
            (!c->mStarted || c->NeedsNextFrame()))
            return false;
    return true;
}

void Scene::RemovePoller(int id) {
    std::erase_if(mPollers, [id](const auto& p) { return p.first == id; });
}

int Scene::AddIdleWork(std::function<bool()> work) {
    const int id = mNextPollerId++;
    mIdleWork.emplace_back(id, std::move(work));
    return id;
}

void Scene::RemoveIdleWork(int id) {
    std::erase_if(mIdleWork, [id](const auto& w) { return w.first == id; });
}

bool Scene::RunIdleWork() {
    bool more = false;
    for (size_t i = 0; i < mIdleWork.size(); ++i) {
        auto work = mIdleWork[i].second; // a work may remove itself
        Guarded("idle work", [&] { more = work() || more; });
    }
    return more;
}

void Scene::SetScreenSize(Vec2 pixels) {
    if (mScreen == pixels)
        return;
    mScreen = pixels;
    MarkDirty();
}

void Scene::QueuePointerDown(Vec2 s) {
    mInput.push_back({QueuedInput::Kind::Down, s, {}});
}
void Scene::QueuePointerUp(Vec2 s) {
    mInput.push_back({QueuedInput::Kind::Up, s, {}});
}
void Scene::QueuePointerMove(Vec2 s) {
    mInput.push_back({QueuedInput::Kind::Move, s, {}});
}
void Scene::QueueBackKey() {
    mInput.push_back({QueuedInput::Kind::Back, {}, {}});
}
void Scene::QueueKey(std::string name) {
    mInput.push_back({QueuedInput::Kind::GameKey, {}, std::move(name)});
}
void Scene::QueueText(std::string utf8) {
    mInput.push_back({QueuedInput::Kind::Text, {}, std::move(utf8)});
}
void Scene::QueueEditKey(EditKey key) {
    mInput.push_back({QueuedInput::Kind::Key, {}, {}, key});
}

void Scene::DeliverInput() {
    std::vector<QueuedInput> input;
    input.swap(mInput);
    for (const auto& in : input) {
        switch (in.kind) {
        case QueuedInput::Kind::Back:
            mBackKeyDown = true;
            break;
        case QueuedInput::Kind::Text:
            if (auto* t = dynamic_cast<TextInputTarget*>(mFocused.Get()))
                Guarded("text input", [&] { t->OnTextInput(in.text); });
            break;
        case QueuedInput::Kind::Key:
            if (auto* t = dynamic_cast<TextInputTarget*>(mFocused.Get()))
                Guarded("text input", [&] { t->OnEditKey(in.key); });
            break;
        case QueuedInput::Kind::GameKey:
            if (!dynamic_cast<TextInputTarget*>(mFocused.Get()))
                mKeysDown.push_back(in.text);
            break;
        default:
            DeliverPointer(in);
        }
    }
}

void Scene::DeliverPointer(const QueuedInput& in) {
    const Hit hit = HitTest(in.pos);
    Component* target = hit.target;
    auto pt = [](Component* c) { return dynamic_cast<PointerTarget*>(c); };

    if (target != mHovered.Get()) {
        if (auto* old = pt(mHovered.Get()))
            Guarded("pointer exit", [&] { old->OnPointerExit(); });
        mHovered = target;
        if (auto* now = pt(target))
            Guarded("pointer enter", [&] { now->OnPointerEnter(); });
    }
    switch (in.kind) {
    case QueuedInput::Kind::Down:
        mPressed = target;
        if (target != mFocused.Get())
            SetFocused(dynamic_cast<TextInputTarget*>(target) ? target : nullptr);
        if (auto* p = pt(target))
            Guarded("pointer down", [&] { p->OnPointerDown(); });
        break;
    case QueuedInput::Kind::Up: {
        Component* pressed = mPressed.Get();
        mPressed.Reset();
        if (auto* p = pt(pressed))
            Guarded("pointer up", [&] { p->OnPointerUp(); });
        // A click is a press and release on the same target.
        if (pressed && pressed == target && pressed->IsActiveAndEnabled())
            if (auto* p = pt(pressed))
                Guarded("pointer click", [&] { p->OnPointerClick(); });
        break;
    }
    default:
        break;
    }
}

Vec2 Scene::ScreenToWorld(Vec2 s) const {
    const float unitsPerPixel = mScreen.y > 0 ? mCamera.orthographicSize * 2.0f / mScreen.y : 1.0f;
    return {(s.x - mScreen.x * 0.5f) * unitsPerPixel, (mScreen.y * 0.5f - s.y) * unitsPerPixel};
}

Vec2 Scene::WorldToScreen(Vec3 w) const {
    const float pixelsPerUnit =
        mCamera.orthographicSize > 0 ? mScreen.y / (mCamera.orthographicSize * 2.0f) : 1.0f;
    return {mScreen.x * 0.5f + w.x * pixelsPerUnit, mScreen.y * 0.5f - w.y * pixelsPerUnit};
}

std::pair<Vec2, Vec2> Scene::ScreenBounds(const Node& node) const {
    const Mat4 world = node.GetWorldMatrix();
    const Vec2 size = node.GetSize();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (int corner = 0; corner < 4; ++corner) {
        const Vec3 local{(corner & 1 ? 0.5f : -0.5f) * size.x, (corner & 2 ? 0.5f : -0.5f) * size.y, 0};
        const Vec2 s = WorldToScreen(world.TransformPoint(local));
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {{x0, y0}, {x1 - x0, y1 - y0}};
}

Scene::Hit Scene::HitTest(Vec2 screen) const {
    const Vec2 p = ScreenToWorld(screen);
    const Node* best = nullptr;
    for (size_t i = 0; i < mRoot->GetChildCount(); ++i)
        HitWalk(*mRoot->GetChild(i), Mat4::Identity(), p, best);
    Hit hit;
    hit.node = const_cast<Node*>(best);
    for (const Node* n = best; n && n != mRoot.get(); n = n->GetParent())
        if (Component* t = PointerTargetOn(*n)) {
            hit.target = t;
            break;
        }
    return hit;
}

void Scene::SetFocused(Component* c) {
    if (c == mFocused.Get())
        return;
    if (auto* old = dynamic_cast<TextInputTarget*>(mFocused.Get()))
        old->OnFocusChanged(false);
    mFocused = c;
    if (auto* now = dynamic_cast<TextInputTarget*>(c))
        now->OnFocusChanged(true);
    MarkDirty();
}

void Scene::CollectDrawList(DrawList& out) const {
    out.clear();
    for (size_t i = 0; i < mRoot->GetChildCount(); ++i)
        DrawWalk(*mRoot->GetChild(i), Mat4::Identity(), out);
}

void Scene::RegisterComponent(Component* c) {
    if (std::find(mComponents.begin(), mComponents.end(), c) == mComponents.end())
        mComponents.push_back(c);
}

void Scene::UnregisterComponent(Component* c) {
    for (auto& slot : mComponents)
        if (slot == c)
            slot = nullptr;
    if (!mInFrame)
        std::erase(mComponents, nullptr);
}

void Scene::Wake(Component* c) {
    if (c->mAwake || c->mDestroyed)
        return;
    if (mLoading > 0) {
        if (std::none_of(mPendingWake.begin(), mPendingWake.end(), [c](auto& h) { return h.Get() == c; }))
            mPendingWake.emplace_back(c);
        return;
    }
    c->mAwake = true;
    Guarded("Awake", [&] { c->Awake(); });
}

void Scene::EndLoading() {
    if (--mLoading > 0)
        return;
    std::vector<Handle<Component>> pending;
    pending.swap(mPendingWake);
    for (auto& h : pending)
        if (Component* c = h.Get(); c && c->GetNode() && c->GetNode()->IsActiveInHierarchy())
            Wake(c);
}

void Scene::ScheduleDestroy(Node* node) {
    mPendingDestroy.emplace_back(node);
}

void Scene::FlushDestroyed() {
    while (!mPendingDestroy.empty()) {
        std::vector<Handle<Node>> pending;
        pending.swap(mPendingDestroy);
        for (auto& h : pending)
            if (Node* n = h.Get())
                DestroyNow(n);
    }
}

void Scene::DestroyNow(Node* node) {
    // OnDestroy on the whole subtree first, then detach and free.
    std::vector<Node*> stack{node};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (auto& c : n->mComponents)
            if (!c->mDestroyed) {
                c->mDestroyed = true;
                if (c->mAwake)
                    Guarded("OnDestroy", [&] { c->OnDestroy(); });
            }
        for (auto& child : n->mChildren)
            stack.push_back(child.get());
    }
    mDestroyedInStep = true;
    Node* parent = node->mParent;
    if (!parent)
        return;
    auto& siblings = parent->mChildren;
    auto it = std::find_if(siblings.begin(), siblings.end(), [node](auto& c) { return c.get() == node; });
    if (it != siblings.end()) {
        std::unique_ptr<Node> doomed = std::move(*it);
        siblings.erase(it);
        doomed.reset();
    }
    MarkDirty();
}

} // namespace engine
