/*
 * Draws the ads that the simulated networks report as being on the screen. AfterUpdate asks each
 * network for its full-screen ads and banners, builds the canvas when there is something to draw
 * and no root yet, and then brings the existing objects into line with the answers. It also stores
 * the covering ad in shownBy_ and shown_, which the close control's listener reads when pressed.
 * Banner objects are kept for reuse and hidden when there are fewer banners than slots.
 */
#include "engine/ads/AdScreen.h"

#include "engine/ads/AdNetworks.h"
#include "engine/core/SceneAccess.h"
#include "nw/Objects.h"

#include <fmt/format.h>

namespace nw::ads {

namespace {

// Above every canvas of the game's scenes.
constexpr int kSortingOrder = 32000;

const char* NetworkTitle(const SimulatedNetwork& n) {
    if (n.name() == "mobile") return "Mobile ads";
    if (n.name() == "service") return "Engine ad service";
    if (n.name() == "mediation") return "Ad mediation";
    return "Ads";
}

std::string KindTitle(const ShownAd& a) {
    if (a.kind == "interstitial") return "Test interstitial";
    if (a.kind == "rewarded") return "Test rewarded video";
    return "Test ad";
}

// Without a parent the object goes into the persistent scene, otherwise into its parent's scene.
// It is created with a RectTransform, which the unchecked cast in Rect relies on.
SceneObject* Make(const char* name, SceneObject* parent) {
    Scene& scene = parent ? *parent->scene() : Engine::Current().PersistentScene();
    SceneObject* o = SceneAccess::CreateDetached(scene, name, parent ? &parent->transform() : nullptr,
                                                 &ClassOf<RectTransform>());
    SceneAccess::RefreshActivation(*o);
    return o;
}

RectTransform& Rect(SceneObject* o) { return static_cast<RectTransform&>(o->transform()); }

// With equal anchors, size is the object's own size. With anchors apart, size is added to the span
// between them, so {0, 0} to {1, 1} with size {0, 0} fills the parent.
void Place(SceneObject* o, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size, Vector2 at = {}) {
    RectTransform& r = Rect(o);
    r.anchorMin = anchorMin;
    r.anchorMax = anchorMax;
    r.pivot = pivot;
    r.sizeDelta = size;
    r.anchoredPosition = at;
}

Text* Label(SceneObject* parent, const char* name, int fontSize, Color color, Vector2 at, Vector2 size) {
    SceneObject* o = Make(name, parent);
    Place(o, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, at);
    Text* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = color;
    return t;
}

// AfterUpdate calls this every frame an ad is up, so the label is set only when its text differs;
// the countdown, for one, changes about once a second.
void SetText(Text* t, const std::string& value) {
    if (t->text() != value) t->SetText(value);
}

}  // namespace

AdScreen::~AdScreen() {
    // root_ is empty if no canvas was made, and without a current engine the scene objects are not
    // touched.
    if (root_ && Engine::CurrentOrNull()) {
        root_->SetActive(false);
        Objects::Destroy(root_.Get());
    }
}

void AdScreen::Build() {
    SceneObject* root = Make("AdScreen", nullptr);
    Rect(root).sizeDelta = {1920, 1080};
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    root_ = root;

    SceneObject* banners = Make("Banners", root);
    Place(banners, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    bannerParent_ = banners;

    SceneObject* page = Make("FullScreenAd", root);
    Place(page, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    page->AddComponent<Image>()->color = Color(0.07f, 0.08f, 0.1f, 0.97f);
    page->AddComponent<PointerPanel>();  // a player in a level must reach the close control
    page_ = page;
    network_ = Label(page, "Network", 72, Color(0.95f, 0.95f, 0.95f, 1), {0, 120}, {1600, 100});
    kind_ = Label(page, "Kind", 40, Color(0.75f, 0.8f, 0.9f, 1), {0, 20}, {1600, 60});
    timer_ = Label(page, "Timer", 32, Color(0.6f, 0.62f, 0.66f, 1), {0, -80}, {1600, 50});

    SceneObject* close = Make("Close", page);
    // Anchor and pivot are the same corner, so the 110-unit square lies wholly inside the page, 30
    // units in from both edges.
    Place(close, {1, 1}, {1, 1}, {1, 1}, {110, 110}, {-30, -30});
    close->AddComponent<Image>()->color = Color(0.85f, 0.85f, 0.85f, 0.95f);
    // Added once per canvas, yet it serves each ad in turn, because shownBy_ and shown_ are read
    // at the moment of the press.
    close->AddComponent<Button>()->onClick.AddListener(root, [this] {
        if (shownBy_) shownBy_->CloseFullScreen(shown_);
        // A second press before the next AfterUpdate finds no network and closes nothing.
        shownBy_ = nullptr;
        // Gone at once, not on the next frame: the tap that closed it may be followed by another.
        if (page_) page_->SetActive(false);
    });
    Text* cross = Label(close, "Label", 72, Color(0.05f, 0.05f, 0.05f, 1), {0, 0}, {110, 110});
    cross->SetText("\u00d7");
}

// Adds slots until index i exists and never removes any. Use the returned reference before asking
// for a further slot, since growing banners_ can move its elements.
AdScreen::Banner& AdScreen::BannerSlot(size_t i) {
    while (banners_.size() <= i) {
        SceneObject* o = Make("Banner", bannerParent_.Get());
        o->AddComponent<Image>()->color = Color(0.12f, 0.2f, 0.32f, 0.95f);
        Text* t = Label(o, "Label", 26, Color(0.92f, 0.94f, 1, 1), {0, 0}, {0, 0});
        // Replaces the centred placing from Label: the text now spans the banner less 16 units of
        // width, so 304 in a banner 320 wide.
        Place(&t->GetSceneObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-16, 0});
        banners_.push_back({o, t});
    }
    return banners_[i];
}

void AdScreen::AfterUpdate() {
    SimulatedNetwork* networks[] = {&networks_.mobile(), &networks_.service(), &networks_.mediation()};
    // The full-screen ad shown last covers any shown before it.
    const ShownAd* top = nullptr;
    SimulatedNetwork* topNetwork = nullptr;
    std::vector<std::pair<SimulatedNetwork*, ShownBanner>> banners;
    for (SimulatedNetwork* n : networks) {
        // Because of >=, a tie goes to the ad looked at later: if the service and mediation
        // networks both showed one on frame 40, the mediation ad is on top.
        for (const ShownAd& a : n->FullScreenOnScreen())
            if (!top || a.shownFrame >= top->shownFrame) top = &a, topNetwork = n;
        for (ShownBanner& b : n->BannersOnScreen()) banners.emplace_back(n, std::move(b));
    }
    if (!root_) {
        if (!top && banners.empty()) return;  // nothing was ever on the screen: no canvas
        // Slots from an earlier canvas are dropped, so that BannerSlot makes new ones under the
        // new parent.
        banners_.clear();
        Build();
    }

    page_->SetActive(top != nullptr);
    shownBy_ = topNetwork;
    // Both fields become null when no full-screen ad is up, so the listener has nothing stale to
    // close.
    shown_ = top ? top->token : nullptr;
    if (top) {
        const int now = Engine::Current().clock().frameCount;
        // The lower bound keeps the division below valid when the options give a rate of zero.
        const double fps = std::max(1.0, Engine::Current().options().fps);
        // Rounded up, so 61 frames left at 60 fps read as 2 seconds; a close frame already passed
        // reads as 0.
        const int seconds = static_cast<int>(std::ceil(std::max(0, top->closeFrame - now) / fps));
        SetText(network_.Get(), NetworkTitle(*topNetwork));
        SetText(kind_.Get(), top->unit.empty() ? KindTitle(*top) : KindTitle(*top) + "  \u00b7  " + top->unit);
        SetText(timer_.Get(), fmt::format("Closes by itself in {} s", seconds));
    }

    // Sizes in the SDK's points, one canvas unit each.
    for (size_t i = 0; i < banners.size(); ++i) {
        const auto& [network, b] = banners[i];
        Banner& slot = BannerSlot(i);
        slot.object->SetActive(true);
        // Indexed by the position number a banner carries, which the mediation network gets by
        // casting AdPosition; keep the two in the same order.
        static const Vector2 anchors[] = {{0.5f, 1}, {0.5f, 0}, {0, 1}, {1, 1}, {0, 0}, {1, 0}, {0.5f, 0.5f}};
        // A number outside 0 to 6 takes the nearest end of the table. The anchor also serves as
        // the pivot below, which keeps the banner inside the edge it is attached to.
        const Vector2 a = anchors[std::clamp(b.position, 0, 6)];
        const float w = static_cast<float>(b.width), h = static_cast<float>(b.height);
        if (b.width <= 0)
            Place(slot.object.Get(), {0, a.y}, {1, a.y}, a, {0, h});  // the whole width
        else
            Place(slot.object.Get(), a, a, a, {w, h});
        SetText(slot.label.Get(), fmt::format("{}  \u00b7  test {} banner", NetworkTitle(*network), b.size));
    }
    // With three slots and one banner, slots 1 and 2 are hidden here and stay ready for later
    // banners.
    for (size_t i = banners.size(); i < banners_.size(); ++i)
        if (banners_[i].object) banners_[i].object->SetActive(false);
}

}  // namespace nw::ads
