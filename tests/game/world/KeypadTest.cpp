// The keypad puzzle: codes drawn or preset, digits typed on the panel's buttons, the display's
// cut messages, the panel handing the player's controls over, and the projected code.
#include "tests/engine/TestContent.h"

#include "engine/console/Console.h"
#include "engine/core/Engine.h"
#include "nw/Input.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"
#include "levels/RirodCore.h"
#include "nw/Audio.h"
#include "nw/FirstPersonKit.h"
#include "nw/InputField.h"
#include "nw/TextMesh.h"
#include "world/KeyController.h"
#include "world/KeyPad.h"
#include "world/KeyPadRay.h"
#include "world/KeyPadController.h"
#include "world/ValidCodeProjector.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>

namespace {

// Fixture for a whole keypad: panel, display, buttons, controller, projector, player and level
// core. Build loads them from scene data and fills the pointers below; the tests then press the
// KeyController's buttons and read the display, the panel and the success count.
class Keypad : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;
    // These raw pointers are set by Build and belong to the engine's scene, so they are null
    // before Build and must not outlive the engine.
    nw::SceneObject* player = nullptr;
    nw::SceneObject* controls = nullptr;
    nw::SceneObject* panel = nullptr;
    nw::SceneObject* model = nullptr;
    nw::InputField* display = nullptr;
    KeyPadController* controller = nullptr;
    KeyController* keys = nullptr;
    nw::TextMesh* projected = nullptr;
    // Counts how often the controller's onSuccessEvent fired, so a test can tell one opening from
    // two.
    int successes = 0;

    // A keypad with its panel closed; fields are the controller's scene data.
    void Build(const std::string& fields, bool projectorOn = false) {
        // The fields text is pasted straight after the keypadModel entry, so it has to begin with
        // a comma, as in , "characterLim": 4.
        content.WriteSceneList({{"Level", "scenes/Level.json"}});
        content.Write("scenes/Level.json", nw::test::SceneFile({
            R"({"name": "Controls"})",
            R"({"id": "panel", "name": "KeypadPanel", "active": false})",
            R"({"id": "display", "name": "Display", "components": [{"class": "InputField"}]})",
            R"({"id": "keypad", "name": "Keypad", "components": [{"class": "KeyPad", "fields": {"KeyPadUI": {"ref": "panel"}}}]})",
            R"({"id": "model", "name": "KeypadModel", "tag": "KeyPad"})",
            R"({"id": "logic", "name": "KeypadLogic", "components": [{"class": "AudioSource"},
                {"class": "KeyPadController", "fields": {"codeText": {"ref": "display"}, "KeyPad": {"ref": "keypad"},
                 "keypadModel": {"ref": "model"})" + fields + R"(}},
                {"class": "KeyController", "fields": {"keyPad": {"ref": "keypad"}}}]})",
            R"({"id": "projector", "name": "Projector", "active": )" + std::string(projectorOn ? "true" : "false") +
                R"(, "components": [{"class": "TextMesh"},
                {"class": "ValidCodeProjector", "fields": {"keyPadController": {"ref": "logic"},
                 "textMesh": {"ref": "projector"}}}]})"}));
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir(), .seed = 7});
        nw::LoadError err;
        ASSERT_TRUE(engine->content().LoadSceneList(&err)) << err.ToString();
        ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
        player = nw::fps::CreatePlayer();
        controls = nw::Objects::Find("Controls");
        // The extra true lets Find return inactive objects: the panel starts switched off, and the
        // projector may as well.
        panel = nw::Objects::Find("KeypadPanel", true);
        model = nw::Objects::Find("KeypadModel");
        display = nw::Objects::Find("Display")->GetComponent<nw::InputField>();
        controller = nw::Objects::Find("KeypadLogic")->GetComponent<KeyPadController>();
        keys = controller->GetComponent<KeyController>();
        projected = nw::Objects::Find("Projector", true)->GetComponent<nw::TextMesh>();
        // The core and the success listener are set up before the first frame, so both are in
        // place when the starts run.
        nw::SceneObject::Create("Core")->AddComponent<RirodCore>()->Controls = controls;
        controller->onSuccessEvent.AddListener([this] { ++successes; });
        engine->Step();  // the starts
    }
    // Presses the panel's number buttons one by one instead of setting the display's text, so the
    // controller's length limit applies as it does in play. Subtracting '0' turns '7' into 7, so
    // the string may hold digits only.
    void Type(const std::string& digits) {
        for (char d : digits) keys->KeyPressNum(d - '0');
    }
    // Asks the kit's own InteractionManager, which is where the panel's hand-over of the player
    // shows.
    bool PlayerEnabled() const { return player->GetComponent<nw::fps::InteractionManager>()->IsPlayerEnabled(); }
};

TEST_F(Keypad, DrawnCodesHaveTheirLengthInDigitsWithLeadingZerosAndTheProjectorShowsThem) {
    Build(R"(, "autoGenerate": true, "characterLim": 4)");
    const std::string code = controller->GetValidCode();
    // regex_match has to cover the whole string, so a drawn 42 passes only when it is written as
    // 0042.
    EXPECT_TRUE(std::regex_match(code, std::regex("[0-9]{4}"))) << code;
    EXPECT_EQ(projected->text, "") << "not enabled yet";
    // No frame runs between this line and the check, so the projector has to copy the code in the
    // course of being enabled.
    projected->sceneObject()->SetActive(true);
    EXPECT_EQ(projected->text, code);
    // A length of 0 is the lower edge: drawing a code then gives an empty string and not a single
    // digit.
    controller->characterLim = 0;
    controller->GenerateCode();
    EXPECT_EQ(controller->GetValidCode(), "");
}

TEST_F(Keypad, AProjectorOnBeforeTheCodeIsDrawnShowsThePresetCode) {
    // The projector is on from loading, so it copies the code before the controller's start draws
    // a new one.
    Build(R"(, "autoGenerate": true, "characterLim": 4, "validCode": "0042")", true);
    EXPECT_EQ(projected->text, "0042");
    // The controller has moved on to the drawn code, while the projector still shows the text it
    // copied earlier.
    EXPECT_NE(controller->GetValidCode(), "0042");
}

TEST_F(Keypad, WrongEntriesShowTheMessageCutToTheDigitsTyped) {
    // The message "Invalid Code" is cut to the number of digits typed: two digits leave "In". With
    // nothing typed the limit is 0, which means no limit, so the whole message shows. A fifth
    // digit finds no room in a four-digit code, so 12345 gives the same four letters as 1234.
    struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"1234", "Inva"}, {"12", "In"}, {"", "Invalid Code"}, {"12345", "Inva"}};
    Build(R"(, "characterLim": 4, "validCode": "0042")");
    for (auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each row begins with Clear, because the row before leaves its message and its limit on
        // the display.
        keys->KeyPressClr();
        Type(c.typed);
        keys->KeyPressEnt();
        EXPECT_EQ(display->text(), c.shown);
    }
    EXPECT_EQ(successes, 0);

    // After a wrong entry the digits go onto the message, so nothing matches until Clear.
    keys->KeyPressClr();
    // 00 and 42 together spell the right code 0042, but with a refused Enter between them. The
    // refusal puts "In" on the display, the next two digits make it "In42", and that text is what
    // gets compared.
    Type("00");
    keys->KeyPressEnt();
    Type("42");
    EXPECT_EQ(display->text(), "In42");
    keys->KeyPressEnt();
    EXPECT_EQ(successes, 0);
    keys->KeyPressClr();
    EXPECT_EQ(display->text(), "");
    // The limit goes back to 0 as well as the text, so no cut from the old entry is left over.
    EXPECT_EQ(display->characterLimit(), 0);
    Type("0042");
    keys->KeyPressEnt();
    EXPECT_EQ(successes, 1);
}

// Near misses of the code are all refused: each digit counts, the last one too, and so does the
// length (the display takes no more digits than the code has). Only the code itself opens it.
TEST_F(Keypad, OnlyTheWholeCodeOpensNotANearMiss) {
    Build(R"(, "characterLim": 4, "validCode": "3817")");
    // Covers a wrong last digit, a wrong first digit, a wrong third digit, an entry one digit
    // short and the right digits in reverse order.
    for (const char* typed : {"3818", "3810", "3816", "2817", "3827", "381", "7183"}) {
        SCOPED_TRACE(typed);
        keys->KeyPressClr();
        Type(typed);
        keys->KeyPressEnt();
        EXPECT_EQ(successes, 0);
        // Only the first two letters are compared, since the cut differs: four digits leave
        // "Inva", while 381 leaves "Inv".
        EXPECT_EQ(display->text().substr(0, 2), "In") << "the refusal is shown";
    }
    keys->KeyPressClr();
    Type("3817");
    keys->KeyPressEnt();
    EXPECT_EQ(successes, 1);
}

TEST_F(Keypad, ThePanelHandsTheControlsOverAndTheRightCodeClosesIt) {
    Build(R"(, "characterLim": 2, "validCode": "07")");
    // Opening has three effects that belong together: the panel shows, the core's Controls object
    // goes off and the kit's player is disabled.
    nw::Objects::Find("Keypad")->GetComponent<KeyPad>()->ShowKeypadUI(true);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(PlayerEnabled());

    Type("0");
    keys->KeyPressClose();  // close keeps the display and its count
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(PlayerEnabled());
    EXPECT_EQ(display->text(), "0");
    // The display's limit follows the number of digits typed, so it is 1 after a single digit,
    // although the code has two.
    EXPECT_EQ(display->characterLimit(), 1);

    // Opening again does not clear the entry. The 7 joins the 0 left from before and completes 07.
    nw::Objects::Find("Keypad")->GetComponent<KeyPad>()->ShowKeypadUI(true);
    Type("7");
    keys->KeyPressEnt();
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(PlayerEnabled());
    EXPECT_EQ(model->tag(), "Untagged") << "the ray opener cannot open it again";
}

// The keyboard's digits (top row and number pad), Backspace and Enter work the open panel; with
// the panel closed they type nothing.
TEST_F(Keypad, TheKeyboardTypesOnTheOpenPanel) {
    Build(R"(, "characterLim": 3, "validCode": "407")");
    // Two frames follow each tap, so that one key press is over before the next begins.
    auto tap = [&](const char* key) {
        nw::Input::Current().TapKey(key);
        engine->Step();
        engine->Step();
    };
    tap("4");
    EXPECT_EQ(display->text(), "") << "the panel is closed";
    nw::Objects::Find("Keypad")->GetComponent<KeyPad>()->ShowKeypadUI(true);
    // Backspace has to give the place back too. With a limit of 3, a 9 that still counted would
    // leave room for only two of the digits 4, 0 and 7.
    tap("9");
    tap("backspace");
    EXPECT_EQ(display->text(), "");
    tap("4");
    // The zero comes from the number pad and the other digits from the top row, so one entry mixes
    // both.
    tap("keypad 0");
    tap("7");
    EXPECT_EQ(display->text(), "407");
    tap("return");
    EXPECT_EQ(successes, 1);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Keypad, AnEmptyEntryMatchesOnlyAnEmptyCode) {
    // No validCode is set and none is drawn, so the code is empty. Enter with nothing typed then
    // compares two empty strings and succeeds.
    Build(R"(, "characterLim": 0)");
    keys->KeyPressEnt();
    EXPECT_EQ(successes, 1);
    Type("5");  // no room for a digit: only the beep
    EXPECT_EQ(display->text(), "");
}

TEST(InputField, TheLimitCutsTheTextItIsGiven) {
    nw::Engine engine;
    auto* field = nw::SceneObject::Create("Field")->AddComponent<nw::InputField>();
    // A new field has no limit, so the text is held whole.
    field->SetText("Invalid Code");
    EXPECT_EQ(field->text(), "Invalid Code");
    field->SetCharacterLimit(3);
    EXPECT_EQ(field->text(), "Invalid Code") << "a new limit leaves the text held";
    field->SetText("Invalid Code");
    EXPECT_EQ(field->text(), "Inv");
    // The text has four characters in six bytes, since each accented letter takes two. A limit of
    // 3 keeps three characters, which are five bytes; cutting at three bytes would lose the second
    // accented letter.
    field->SetText("\xC3\xA9t\xC3\xA9s");  // characters, not bytes
    EXPECT_EQ(field->text(), "\xC3\xA9t\xC3\xA9");
    // A negative limit is stored as 0, which means no limit.
    field->SetCharacterLimit(-2);
    EXPECT_EQ(field->characterLimit(), 0);
}

}  // namespace

namespace {

TEST(KeypadRay, AimingAtAKeypadHighlightsAndTheKeyEOpensItsCanvas) {
    // The eye is at the origin and looks along z, with the keypad at z 5 and a wall at z 2 that
    // stays inactive until the end. The keypad's Canvas starts disabled, so opening it shows in
    // its enabled flag. The layer mask of -1 has all its bits set and leaves out no layer.
    nw::test::TestContent content;
    content.WriteSceneList({{"Level", "scenes/Level.json"}});
    content.Write("scenes/Level.json", nw::test::SceneFile({
        R"({"id": "n", "name": "CrosshairN", "active": false})", R"({"id": "h", "name": "CrosshairH"})",
        R"({"id": "pad", "name": "KeypadModel", "tag": "KeyPad", "position": [0, 0, 5], "components": [
            {"class": "BoxCollider"}, {"class": "Canvas", "enabled": false},
            {"class": "CanvasInteract", "fields": {"keyPadCanvas": {"ref": "pad"}}}]})",
        R"({"name": "Wall", "active": false, "position": [0, 0, 2], "components": [{"class": "BoxCollider"}]})",
        R"({"name": "Eye", "components": [{"class": "KeyPadRay", "fields": {"crosshairN": {"ref": "n"},
            "crosshairH": {"ref": "h"}, "layerMaskInteract": -1}}]})"}));
    nw::Engine engine(nw::EngineOptions{.contentDir = content.dir()});
    nw::LoadError err;
    ASSERT_TRUE(engine.content().LoadSceneList(&err)) << err.ToString();
    ASSERT_TRUE(nw::SceneManagement::LoadScene(0));
    nw::SceneObject* player = nw::fps::CreatePlayer();
    // Puts the player well behind the eye, out of the line between the eye and the keypad.
    player->transform().SetPosition({0, 0, -20});
    std::ostringstream out, errors;
    nw::Console console(engine, out, errors);
    // The player is created in code and has no id in the scene file to refer to, so the field is
    // set by object path through the console.
    ASSERT_EQ(console.RunLine(R"(set /Eye KeyPadRay.FPSController "/_FPSPlayer")"), nw::kConsoleOk) << errors.str();
    nw::SceneObject* eye = nw::Objects::Find("Eye");
    nw::SceneObject* normal = nw::Objects::Find("CrosshairN", true);
    nw::SceneObject* highlighted = nw::Objects::Find("CrosshairH", true);
    auto* canvas = nw::Objects::Find("KeypadModel")->GetComponent<nw::Canvas>();
    auto* interaction = player->GetComponent<nw::fps::InteractionManager>();

    // A yaw of 90 turns the view from the z axis to the x axis, where the scene has nothing.
    eye->transform().SetEulerAngles({0, 90, 0});  // looking away: nothing in the way
    engine.Step();
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(highlighted->activeSelf());

    eye->transform().SetEulerAngles({0, 0, 0});  // at the keypad, 5 units ahead
    engine.Step();
    EXPECT_FALSE(normal->activeSelf());
    EXPECT_TRUE(highlighted->activeSelf());
    // Aiming changes just the crosshair; the canvas waits for the key.
    EXPECT_FALSE(canvas->enabled());

    nw::Input::Current().TapKey("e");
    engine.Step();
    EXPECT_TRUE(canvas->enabled());
    EXPECT_FALSE(interaction->IsPlayerEnabled());
    // The canvas is worked with the pointer, so opening it has to unlock the pointer and show it.
    EXPECT_FALSE(nw::Input::Current().pointerLocked());
    EXPECT_TRUE(nw::Input::Current().pointerVisible());

    // Closing the canvas and giving the player back are two separate calls, and each is checked
    // after its own call.
    eye->GetComponent<KeyPadRay>()->DisableUI();
    EXPECT_FALSE(canvas->enabled());
    eye->GetComponent<KeyPadRay>()->EnablePlayer();
    EXPECT_TRUE(interaction->IsPlayerEnabled());

    nw::Objects::Find("Wall", true)->SetActive(true);  // a wall between: the crosshair is normal again
    engine.Step();
    EXPECT_TRUE(normal->activeSelf());
    EXPECT_FALSE(highlighted->activeSelf());
}

}  // namespace
