// A screen-space overlay: the root of a UI tree. It scales its reference resolution to
// the real screen: scaleFactor = widthScale^(1-match) * heightScale^match (logarithmic
// blend, match 0 = fit width, 1 = fit height). Root canvases draw in ascending sorting
// order (equal orders in creation order), over the world.
//
// A Canvas under another Canvas is an ordinary part of the outer one.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine::ui {

class RectTransform;
class VerticalLayout;

// The enabled vertical lists of a subtree's active objects, parents before children: collected
// again only after the world's tree has changed.
struct LayoutLists {
    const SceneObject* root = nullptr;
    unsigned long version = 0;
    std::vector<VerticalLayout*> lists;
};

class Canvas : public Behaviour {
  public:
    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 r);
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m);
    // 0: the canvas covers the screen. Otherwise it covers a centred column of the screen's
    // full height, at most `aspect` times as wide as high, so a layout made for a portrait
    // screen keeps its shape in a wide window (the sides are left to the world behind).
    float maxAspect() const { return maxAspect_; }
    void SetMaxAspect(float aspect);
    // On: a screen narrower than the reference resolution's shape scales by its width alone,
    // so a layout made for the reference width keeps all of it (a tall phone's screen gains
    // height instead of losing the sides). Off: `matchWidthOrHeight` everywhere.
    bool widthFitsNarrowScreens() const { return widthFitsNarrow_; }
    void SetWidthFitsNarrowScreens(bool on);
    // Screen pixels along the top that the canvas leaves free (a banner's strip): it covers
    // the rest of the screen (or its column) and lays out as for a screen that much shorter.
    float topInset() const { return topInset_; }
    void SetTopInset(float pixels);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int o);

    // Screen pixels per canvas unit (for the current screen size).
    float scaleFactor() const;
    // The canvas rectangle in canvas units: the screen size (or its column) divided by the
    // scale factor.
    Vector2 size() const;
    bool isRootCanvas() const;
    RectTransform& rectTransform() const;

    // Re-fits this canvas to the screen and lays out its tree (anchors, vertical lists). The
    // anchors are worked through again only when the screen's size or the world's tree has
    // changed since the last time (every setter that moves a rectangle notes a change).
    void Refresh();
    // Refreshes every active root canvas; the event system and the draw list call it.
    static void UpdateAll(World& world);
    // Active root canvases in draw order (back to front).
    static std::vector<Canvas*> RootCanvases(World& world);

    void OnCreate() override;
    void LateUpdate() override;

  private:
    friend class RectTransform;
    // Puts the canvas transform at the screen centre with the scale factor.
    void Place() const;
    // The screen pixels the canvas covers (its column of a wide screen).
    Vector2 Area() const;

    Vector2 referenceResolution_{1080, 1920};
    float match_ = 0.5f;
    float maxAspect_ = 0;
    bool widthFitsNarrow_ = false;
    float topInset_ = 0;
    int sortingOrder_ = 0;
    // What the last full layout was made for.
    unsigned long laidOut_ = 0;
    Vector2 laidOutScreen_{};
    LayoutLists lists_;
};

// Lays out the vertical lists in a subtree, innermost first.
void RebuildLayouts(SceneObject& root);
void RebuildLayouts(SceneObject& root, LayoutLists& cache);

}  // namespace engine::ui
