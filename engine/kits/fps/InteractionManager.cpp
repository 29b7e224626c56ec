/*
 * Decides what the player is looking at and lets them use it, and keeps pointer, reticle and
 * prompt in step with whether the player has control. Each Update sets the pointer mode, turns the
 * menu keys or a lost focus into a button press, looks for a target, refreshes the label and
 * reticle, and last handles the use key. The target found in the middle of that sequence is what
 * the prompt and the use key read afterwards, so the order matters. An Interactable keeps its own
 * use count, which picks the event it fires and the prompt it shows.
 */
#include "nw/FirstPersonKit.h"
#include "nw/Input.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/Transform.h"

namespace nw::fps {

void InteractionManager::Bind(ClassBuilder<InteractionManager>& b) {
    b.Field("reticleVisible", &InteractionManager::reticleVisible)
        .Field("interactionLabelVisible", &InteractionManager::interactionLabelVisible)
        .Field("cursorVisible", &InteractionManager::cursorVisible)
        .Field("cursorLocked", &InteractionManager::cursorLocked)
        .Field("heldObject", &InteractionManager::heldObject)
        .Field("interactDistance", &InteractionManager::interactDistance)
        .Field("promptLabel", &InteractionManager::promptLabel)
        .Field("reticle", &InteractionManager::reticle)
        .Field("pauseButton", &InteractionManager::pauseButton)
        .Field("resumeButton", &InteractionManager::resumeButton)
        .Property("playerEnabled", &InteractionManager::IsPlayerEnabled)
        .Property("prompt", &InteractionManager::prompt)
        .Method("DisablePlayer", &InteractionManager::DisablePlayer)
        .Method("EnablePlayer", &InteractionManager::EnablePlayer)
        .Method("ShowCursor", &InteractionManager::ShowCursor)
        .Method("DestroyHeldObject", &InteractionManager::DestroyHeldObject)
        .Method("Interact", &InteractionManager::Interact);
}
NW_REGISTER(InteractionManager)

namespace {
FPSPlayer* PlayerOf(const InteractionManager& m) {
    // A player component on the manager's own object wins over the kit's scene-wide lookup. The
    // result can still be null, so callers test it.
    if (auto* p = m.GetComponent<FPSPlayer>()) return p;
    return Kit().player();
}

// The view the player sees through: the camera below the player, else the player's own eyes.
Ray ViewRay(const InteractionManager& m) {
    if (const Camera* cam = m.GetComponentInChildren<Camera>())
        return Ray(cam->transform().position(), cam->transform().forward());
    return Ray(m.transform().position(), m.transform().forward());
}

// Searching upward lets a collider on a child part stand for the whole object. Only the component
// that lookup returns is tested: if it is switched off the answer is null, and no other one is
// tried.
Interactable* InteractableOn(Collider* c) {
    auto* it = c->GetComponentInParent<Interactable>();
    return it && it->isActiveAndEnabled() && it->interactable ? it : nullptr;
}
}  // namespace

void InteractionManager::DisablePlayer() {
    reticleVisible = false;
    interactionLabelVisible = false;
    ShowCursor(true);
    // Only the control flags are conditional; the cursor, label and reticle state change even when
    // there is no player.
    if (FPSPlayer* p = PlayerOf(*this)) p->canMove = p->canLook = false;
    playerEnabled_ = false;
}

void InteractionManager::EnablePlayer() {
    reticleVisible = true;
    interactionLabelVisible = true;
    ShowCursor(false);
    if (FPSPlayer* p = PlayerOf(*this)) p->canMove = p->canLook = true;
    playerEnabled_ = true;
}

void InteractionManager::ShowCursor(bool show) {
    cursorVisible = show;
    cursorLocked = !show;
    // At once, so the frame that opens a menu already ends with the pointer free.
    Input::Current().SetPointerMode(cursorLocked, cursorVisible);
}

void InteractionManager::DestroyHeldObject() {
    if (SceneObject* held = heldObject.Get()) Objects::Destroy(held);
    heldObject.Reset();
}

// Tests the state again because the stored object may have been disabled, or used up by `once`,
// since FindTarget stored it.
Interactable* InteractionManager::target() const {
    auto* it = static_cast<Interactable*>(target_.Get());
    return it && it->isActiveAndEnabled() && it->interactable ? it : nullptr;
}

std::string InteractionManager::prompt() const {
    const Interactable* it = target();
    return it && interactionLabelVisible ? it->currentPrompt() : std::string();
}

Interactable* InteractionManager::FindTarget() {
    // Cleared first, so a look that hits nothing usable doesn't leave the previous target behind.
    target_.Reset();
    const Ray view = ViewRay(*this);
    // Trigger volumes are seen through unless they are something to use; the first solid
    // collider ends the look, so nothing is used through a wall.
    for (const RaycastHit& hit : Physics::RaycastAll(view.origin, view.direction, interactDistance,
                                                     Layers::DefaultRaycastLayers, QueryTriggerInteraction::Collide)) {
        // The player's own colliders are skipped, as a solid one would otherwise end the look
        // before it reached anything else.
        if (hit.collider->sceneObject() == sceneObject() || hit.collider->transform().IsChildOf(&transform())) continue;
        if (Interactable* it = InteractableOn(hit.collider)) {
            target_ = it;
            return it;
        }
        if (!hit.collider->isTrigger) break;
    }
    return nullptr;
}

// Looks afresh instead of trusting the target of the last Update, so it can be called at any point
// in the frame. False means the player is disabled, nothing usable is in view, or the object
// refused.
bool InteractionManager::Interact() {
    if (!playerEnabled_) return false;
    Interactable* it = FindTarget();
    return it && it->Interact();
}

void InteractionManager::Update() {
    InputState& in = Input::Current();
    in.SetPointerMode(cursorLocked, cursorVisible);

    // Read once before any button is pressed, so a single key press picks either resume or pause
    // from the state the frame began with.
    const GameMenu* menu = Kit().gameMenu();
    const bool menuOpen = menu && menu->isOpen;
    if (in.GetKeyDown("escape") || in.GetKeyDown("pad start")) {
        Button* button = (menuOpen ? resumeButton : pauseButton).Get();
        if (button) button->Press();
    } else if (in.focusLost() && !menuOpen) {
        // A player who turns to another window finds the game waiting, not over.
        if (Button* button = pauseButton.Get()) button->Press();
    }
    // Has to run before the label and the use key below, which both read target_. Clearing it
    // while the player is disabled also empties the prompt.
    if (playerEnabled_) FindTarget();
    else target_.Reset();
    if (Text* label = promptLabel.Get()) {
        std::string text = prompt();
        // The prompt names what to press, on the device in the player's hands.
        // On a touch screen the kit's use button is the key.
        if (!text.empty()) text = (in.gamepadInUse() ? "(A)  " : in.touchScreen() ? "" : "[E]  ") + text;
        // The text is set only when it differs, so an unchanged prompt costs no label update each
        // frame.
        if (label->text() != text) label->SetText(text);
    }
    if (SceneObject* r = reticle.Get()) {
        const bool show = reticleVisible && playerEnabled_;
        if (r->activeSelf() != show) r->SetActive(show);
    }
    if (playerEnabled_ && (in.GetKeyDown("e") || in.GetKeyDown("pad a"))) {
        // Uses the target found earlier in this same Update, so what is used matches the prompt
        // just shown, without a second raycast.
        if (Interactable* it = target()) it->Interact();
    }
}

void Interactable::Bind(ClassBuilder<Interactable>& b) {
    b.Field("prompt", &Interactable::prompt)
        .Field("promptAgain", &Interactable::promptAgain)
        .Field("interactable", &Interactable::interactable)
        .Field("once", &Interactable::once)
        .Field("onInteract", &Interactable::onInteract)
        .Field("onInteractAgain", &Interactable::onInteractAgain)
        .Field("uses", &Interactable::uses)
        .Method("Interact", &Interactable::Interact);
}
NW_REGISTER(Interactable)

const std::string& Interactable::currentPrompt() const {
    // Odd counts take the second prompt and event, as with a door that opens and closes: uses 0 is
    // the first, 1 the second, 2 the first again. With nothing bound to onInteractAgain, the first
    // one applies every time.
    const bool again = !onInteractAgain.Empty() && uses % 2 == 1;
    return again && !promptAgain.empty() ? promptAgain : prompt;
}

bool Interactable::Interact() {
    if (!interactable || !isActiveAndEnabled()) return false;
    // Worked out before the count goes up; after it, the very first use would already read as odd.
    const bool again = !onInteractAgain.Empty() && uses % 2 == 1;
    ++uses;
    // Switched off before the event fires, so a listener that calls Interact again on a `once`
    // object gets false instead of a second use.
    if (once) interactable = false;
    if (again) onInteractAgain.Invoke();
    else onInteract.Invoke();
    return true;
}

}  // namespace nw::fps
