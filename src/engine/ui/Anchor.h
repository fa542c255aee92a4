#pragma once
// Pins a node to edges of its canvas's visible area, as UI toolkits' anchors do. Canvases are laid out in
// the 1366 x 768 reference layout and scaled to fit the screen whole (CanvasScaler), which leaves bands
// beside or above and below the layout at any other aspect. An anchored node keeps the distance to its
// edges that it has in the reference layout: "top" moves it up by the band above the layout (the top bar
// hugs the window's top edge at 4:3), "bottom" down, "left" and "right" sideways (at 21:9). Everything
// unanchored keeps the fit.
//
// Scene field: {"type": "Anchor", "edges": "top"} (one or more of top, bottom, left, right, separated by
// spaces; top with bottom, or left with right, cancel out on that axis), with "fill": "width" (or "height",
// "both") to stretch the node's size over the bands on that axis as well (the top bar spans the whole
// width at 21:9; children anchored left and right then sit on the screen's edges). The node's own "pos" is
// its place in the reference layout. The anchor owns the node's local position from then on: it re-applies it
// whenever the canvas's visible size changes (the canvas scaler calls Apply on a new scale; the anchor's
// own frame tick catches a new screen size), so move an anchored node's children, not the node.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Anchor : public Component {
public:
    enum Edge : unsigned { TOP = 1, BOTTOM = 2, LEFT = 4, RIGHT = 8 };
    enum Fill : unsigned { FILL_WIDTH = 1, FILL_HEIGHT = 2 };

    void SetEdges(unsigned edges);
    unsigned GetEdges() const { return mEdges; }
    void SetFill(unsigned fill);
    // The node's place in the reference layout (by default its position when the anchor first applies).
    void SetReferencePosition(const Vec3& p);

    // Places the node for its canvas's visible size now.
    void Apply();
    // Apply on every anchor in node's subtree (a canvas whose scale changed).
    static void ApplyAll(Node& node);

    void Awake() override;
    void Update() override;
    // When the canvas's visible size moved since the last Apply.
    bool NeedsNextFrame() const override;
    void Configure(const ComponentFields& f) override;

private:
    unsigned mEdges = 0;
    unsigned mFill = 0;
    Vec2 mReferenceSize{}; // the node's size in the reference layout, kept when it fills
    bool mHasReference = false;
    Vec3 mReference{};
    Vec2 mAppliedFor{-1, -1}; // the visible canvas size of the last Apply
};

} // namespace engine
