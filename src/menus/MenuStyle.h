// The shared look of the game's windows and pages: a calm palette, rounded panels and
// buttons from assets/art, and large Persian labels shaped with Farsi::ToFarsi. The
// builders here make plain UI objects; the windows wire them.
//
// Sizes are canvas units of the 1080 x 1920 reference canvas.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class VerticalLayout;
}  // namespace engine::ui

namespace harfriz::menus {

struct Palette {
    static constexpr engine::Color Navy{0.184f, 0.294f, 0.408f, 1};     // #2F4B68, text
    static constexpr engine::Color Cream{1.0f, 0.988f, 0.957f, 1};      // #FFFCF4
    static constexpr engine::Color Teal{0.204f, 0.714f, 0.643f, 1};     // primary
    static constexpr engine::Color Orange{0.961f, 0.541f, 0.294f, 1};   // secondary
    static constexpr engine::Color Gold{1.0f, 0.780f, 0.180f, 1};       // coins, stars
    static constexpr engine::Color Dim{0.078f, 0.118f, 0.165f, 0.55f};  // behind windows
    static constexpr engine::Color White{1, 1, 1, 1};
};

// Art paths, relative to assets/.
struct Art {
    static constexpr const char* Panel = "art/panel.svg";
    static constexpr const char* ButtonGreen = "art/button_primary.svg";
    static constexpr const char* ButtonRed = "art/button_secondary.svg";
    static constexpr const char* Close = "art/icon_close.svg";
    static constexpr const char* Star = "art/icon_star.svg";
    static constexpr const char* StarEmpty = "art/icon_star_empty.svg";
    static constexpr const char* Coin = "art/icon_coin.svg";
    static constexpr const char* ProgressTrack = "art/progress_track.svg";
    static constexpr const char* ProgressFill = "art/progress_fill.svg";
    static constexpr const char* LoadingBackdrop = "art/bg_loading.svg";
    static constexpr const char* MenuBackdrop = "art/bg_menu.svg";
};

// A root canvas (1080 x 1920 reference, matching width and height halfway).
engine::ui::Canvas* MakeCanvas(const std::string& name, int sortingOrder,
                               engine::Transform* parent = nullptr);

// A UI object of the given size, centred at `pos` in its parent.
engine::SceneObject* Box(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                         engine::Vector2 pos = {});
// A UI object stretched over its whole parent.
engine::SceneObject* Fill(const std::string& name, engine::Transform* parent);

// A scrolling column: a faintly tinted, masked view of `size` at `pos`, with a content object
// `contentWidth` wide anchored to its top, whose rows the returned layout stacks and fits the
// height to; the view's scroll rect moves the content.
struct ScrollList {
    engine::SceneObject* view;
    engine::SceneObject* content;
    engine::ui::VerticalLayout* rows;
    engine::ui::ScrollRect* scroll;
};
ScrollList MakeScrollList(engine::Transform* parent, engine::Vector2 size, engine::Vector2 pos,
                          float contentWidth);

// A rounded panel (nine-sliced art/panel.svg).
engine::ui::Image* Panel(const std::string& name, engine::Transform* parent, engine::Vector2 size,
                         engine::Vector2 pos = {});
// A translucent sheet over the parent and past it to the window's edges (a canvas may be a
// centred column of a wide window) that catches the pointer, so what lies behind a window
// takes no clicks.
engine::ui::Image* Dimmer(engine::Transform* parent);

// The start of a ready-made window: a root named `name` stretched over `parent`, with the
// dimmer, a rounded panel named "Panel" of `panelSize`, the window animator
// (AnimatorController::Window) and the window behaviour W on the root. Call it inside a
// World::BuildScope, as the window builders do.
engine::SceneObject* WindowRoot(const std::string& name, engine::Transform* parent,
                                engine::Vector2 panelSize);
template <class W>
struct WindowShell {
    W* window;
    engine::SceneObject* root;
    engine::Transform* panel;
};
template <class W>
WindowShell<W> BuildWindowShell(const std::string& name, engine::Transform* parent,
                                engine::Vector2 panelSize) {
    engine::SceneObject* root = WindowRoot(name, parent, panelSize);
    return {root->AddComponent<W>(), root, root->transform().Find("Panel")};
}

// A label. `text` is logical-order and is shown shaped, wrapping right to left.
engine::ui::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                        int fontSize, engine::Vector2 size, engine::Vector2 pos = {},
                        engine::Color color = Palette::Navy);

// A rounded button with a centred caption child named "Text" (logical text, shown shaped).
engine::ui::Button* PillButton(const std::string& name, engine::Transform* parent, const std::string& sprite,
                               const std::string& caption, engine::Vector2 size, engine::Vector2 pos = {});
// The caption label of a PillButton.
engine::ui::Text* Caption(engine::ui::Button* button);

// A square icon button (a glyph on a coloured face).
engine::ui::Button* IconButton(const std::string& name, engine::Transform* parent, const std::string& face,
                               const std::string& icon, float size, engine::Vector2 pos = {});

}  // namespace harfriz::menus
