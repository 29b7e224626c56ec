#pragma once
// The first-person exploration kit: the player controller, its interaction manager and inventory,
// the player-start marker of a level, saveable scene objects, saved games and the in-game menu.
// The game reaches the kit through this header only; the kit never includes game code, so the
// game plugs its own behaviour in through the menu's exit action and the saveable-object base.
#include "nw/Component.h"
#include "nw/Audio.h"
#include "nw/EventList.h"
#include "nw/UI.h"
#include "nw/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace nw::fps {

// The player object: this name and tag, with FPSPlayer, InteractionManager and Inventory on it.
inline constexpr const char* kPlayerName = "_FPSPlayer";
inline constexpr const char* kPlayerTag = "Player";

// Moving and looking. The flags say whether input reaches the body and the view. Each frame it
// reads the player's input (keys, gamepad, the touch rig), turns the body and the camera below it
// and walks its capsule through the level: sliding along walls and closed doors, climbing steps up
// to stepOffset and falling while its rigid body (if any) uses gravity.
class FPSPlayer : public Component {
    NW_COMPONENT(FPSPlayer, Component)
public:
    static void Bind(ClassBuilder<FPSPlayer>& b);

    bool canMove = true;
    bool canLook = true;
    float sensitivityX = 2.0f;
    float sensitivityY = 2.0f;
    bool smoothLook = false;
    float moveSpeed = 4.0f;
    float pitch = 0;  // degrees, view up/down (down positive), kept within +-85
    float gravity = 20.0f;     // metres per second squared
    float stepOffset = 0.3f;   // highest step walked onto
    float slopeLimit = 45.0f;  // degrees; steeper is a wall
    float verticalSpeed = 0;   // metres per second, up positive
    Ref<AudioClip> footstepClip;   // played by the audio source on the player, if any
    float footstepDistance = 1.6f;  // metres walked on the ground between footsteps

    void SetSensitivity(float x, float y);
    void SetSensitivity(float both) { SetSensitivity(both, both); }
    void SetSmoothing(bool on) { smoothLook = on; }
    // Walks by a world offset, colliding on the way; nothing while moving is stopped.
    void Move(Vector3 delta);
    // Turns by look input (scaled by the sensitivity); nothing while looking is stopped.
    void Look(Vector2 input);
    // Puts the player at a place regardless of the flags (level starts, portals).
    void Teleport(Vector3 position);
    bool isGrounded() const { return grounded_; }

    void Update() override;

private:
    // Moves through the colliders; false when nothing moved.
    void Walk(Vector3 motion);
    void AimCamera();
    Vector2 smoothed_{};
    bool grounded_ = false;
    bool placed_ = false;
    float sinceFootstep_ = 0;
    Vector3 lastPosition_{};  // where the last walk left it; anything else moved it since
};

class Interactable;

// Prompts, cursor and the object in the player's hands. Lives on the player object. Each frame
// it casts from the player's camera: the nearest interactable within reach becomes the target and
// its prompt goes to the prompt label; E (or the gamepad's A) uses it. Escape (or Start) presses
// the pause control, or the resume control while the kit's menu is open.
class InteractionManager : public Component {
    NW_COMPONENT(InteractionManager, Component)
public:
    static void Bind(ClassBuilder<InteractionManager>& b);

    bool reticleVisible = true;
    bool interactionLabelVisible = true;
    bool cursorVisible = false;
    bool cursorLocked = true;
    Ref<SceneObject> heldObject;
    float interactDistance = 2.5f;
    Ref<Text> promptLabel;     // where the prompt is written, after the key that uses it; optional
    Ref<SceneObject> reticle;  // shown while reticleVisible and the player plays; optional
    Ref<Button> pauseButton;   // what the menu keys press; optional
    Ref<Button> resumeButton;

    // Hides the reticle and label, shows and frees the cursor, stops looking and moving.
    void DisablePlayer();
    // Shows the reticle and label, hides and locks the cursor, lets the player look and move.
    void EnablePlayer();
    bool IsPlayerEnabled() const { return playerEnabled_; }
    // Shows and frees the cursor (true) or hides and locks it (false).
    void ShowCursor(bool show);
    // Takes the given object into the player's hands (replacing nothing: the old one is dropped).
    void Hold(SceneObject* object) { heldObject = object; }
    // Empties the hands: the held object is destroyed.
    void DestroyHeldObject();

    // What the player looks at within reach, as of the last cast; null when nothing.
    Interactable* target() const;
    // The target's prompt while the label shows; empty otherwise.
    std::string prompt() const;
    // Casts from the camera now and returns the target (also kept for target()).
    Interactable* FindTarget();
    // Uses the target; false when there is none or the player is disabled.
    bool Interact();

    void Update() override;

private:
    void ApplyPointerMode() const;
    bool playerEnabled_ = true;
    Ref<Component> target_;
};

// Something the player can use: looking at one of its colliders (or a child's) within reach
// shows its prompt, and using it fires onInteract. With onInteractAgain set, uses alternate
// between the two (a door that opens and closes).
class Interactable : public Component {
    NW_COMPONENT(Interactable, Component)
public:
    static void Bind(ClassBuilder<Interactable>& b);

    std::string prompt = "Use";
    std::string promptAgain;  // shown before the alternate use; empty: the same prompt
    bool interactable = true;
    bool once = false;  // stops being interactable after one use
    EventList<> onInteract;
    EventList<> onInteractAgain;
    int uses = 0;

    // The prompt for the next use.
    const std::string& currentPrompt() const;
    // Fires the next use's event list; false when not interactable or switched off.
    bool Interact();
};

// The items the player carries, by item name, in pick-up order.
class Inventory : public Component {
    NW_COMPONENT(Inventory, Component)
public:
    static void Bind(ClassBuilder<Inventory>& b);

    std::vector<std::string> items;

    void Add(std::string item);
    // Removes one of the item; false if it was not carried.
    bool Remove(const std::string& item);
    bool Contains(const std::string& item) const;
    void Clear() { items.clear(); }
    int Count() const { return static_cast<int>(items.size()); }
};

// One saveable object's record in a saved game.
struct SaveRecord {
    NW_STRUCT(SaveRecord)
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    bool boolValue = false;
    // Free text for objects whose state is more than one flag (a whole level's); empty otherwise.
    std::string text{};
    static void Bind(ClassBuilder<SaveRecord>& b);
};

// Base of scene objects whose state a saved game carries. Records are matched to objects by the
// object's name, so saveable objects need names unique in their scene.
class SaveableObject : public Component {
    NW_COMPONENT(SaveableObject, Component)
public:
    static void Bind(ClassBuilder<SaveableObject>& b);
    // The record to save; by default the object's name and zeros.
    virtual SaveRecord GetSaveRecord();
    // Applies a loaded record to this object.
    virtual void ApplySaveRecord(const SaveRecord& record);
    // Whether the record can be applied whole; false (with *why set) refuses the saved game before
    // anything of it is applied.
    virtual bool CheckSaveRecord(const SaveRecord& record, std::string* why);
};

// A saved game as stored: the saveable objects' records, where the player stood and looked, and
// what the player carried.
struct SavedGame {
    std::vector<SaveRecord> records;
    bool hasPlayer = false;
    Vector3 playerPosition{};
    float playerYaw = 0;    // degrees about the vertical axis
    float playerPitch = 0;  // the view's pitch, as FPSPlayer keeps it
    std::vector<std::string> items;

    // The record of that name, or null.
    const SaveRecord* Find(const std::string& name) const;
};

// Reads the saved game under saveKey from the preference store. False when there is none
// (*error left empty) or when it is damaged (*error says what).
bool ReadSavedGame(const std::string& saveKey, SavedGame& out, std::string* error);

// Saved games: records of the active saveable objects of the loaded scenes, the player's place and
// inventory, kept as one entry of the preference store under saveKey. One entry is written in the
// frame's one transaction, so a saved game survives a kill whole or not at all.
class SaveGameManager : public Component {
    NW_COMPONENT(SaveGameManager, Component)
public:
    static void Bind(ClassBuilder<SaveGameManager>& b);

    std::string saveKey = "fpskit.savegame";
    // Off: NewGame refuses, reports false and changes nothing (a kit setting for builds that
    // must keep their saved game).
    bool canStartNewGame = true;

    // Writes a record for every active saveable object.
    bool SaveGame();
    // Applies each stored record to the active saveable object of that name (records without a
    // match are skipped), then puts the player back and gives back the items. False when there is
    // no saved game, or it cannot be read or a record is refused: then nothing is applied.
    bool LoadGame();
    bool HasSavedGame() const;
    // Forgets the saved game so play starts afresh. False if the store refuses.
    bool NewGame();
    // Changes scene without saving. False for an index outside the scene list.
    bool ChangeScene(int index);
};

// The kit's in-game menu. Opening pauses the game; the exit action is the game's to choose.
class GameMenu : public Component {
    NW_COMPONENT(GameMenu, Component)
public:
    static void Bind(ClassBuilder<GameMenu>& b);

    bool isOpen = false;
    // Replaces the default exit (close the menu, time scale 1, load scene 0).
    std::function<void()> exitAction;
    // Fired after the exit action.
    EventList<> onExit;

    // Opens the menu: time scale 0, player disabled.
    void Open();
    // Closes the menu: time scale 1, player enabled.
    void Close();
    void Exit();
};

// A level's player start. Enabling it empties the player's hands and inventory and gives the
// starting items; disabling it empties them again; UpdatePosition puts the player here, facing its way.
class PlayerStart : public Component {
    NW_COMPONENT(PlayerStart, Component)
public:
    static void Bind(ClassBuilder<PlayerStart>& b);

    std::vector<std::string> startingItems;

    // Moves the player to this position and enables the player.
    void UpdatePosition();
    void OnEnable() override;
    void OnDisable() override;
};

// The kit's parts found among the loaded objects at the moment of use; any may be null.
struct KitAccess {
    FPSPlayer* player() const;
    InteractionManager* interaction() const;
    Inventory* inventory() const;
    SaveGameManager* saveManager() const;
    GameMenu* gameMenu() const;
    SceneObject* playerObject() const;

    // Through the interaction manager; nothing if there is none.
    void DisablePlayer() const;
    void EnablePlayer() const;
    // Clears the inventory and empties the hands.
    void ClearInventoryAndHands() const;
};
inline KitAccess Kit() { return {}; }

// Builds a player object (name, tag, controller, interaction, inventory, a capsule and a
// kinematic body) under parent or at the root of the active scene.
SceneObject* CreatePlayer(Transform* parent = nullptr);

}  // namespace nw::fps
