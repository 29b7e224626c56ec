// The objective layer and the aids that lead to it: quests, the distance read-out and the
// stand-alone arrow, the screen-edge indicator and the hint, the path lines, notes and typed text.
#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "engine/core/SceneAccess.h"
#include "guidance/DialogueWriter.h"
#include "guidance/HintsDisplay.h"
#include "guidance/Intelligent2DArrow.h"
#include "guidance/IntelligentDistanceCalculator.h"
#include "guidance/MapNavigation.h"
#include "guidance/Note.h"
#include "guidance/QuestData.h"
#include "guidance/QuestManager.h"
#include "guidance/RoundedDistance.h"
#include "guidance/TextAnimation.h"
#include "guidance/TypedText.h"
#include "guidance/mapPathCreator.h"
#include "levels/RirodCore.h"
#include "nw/FirstPersonKit.h"
#include "nw/NavAgent.h"
#include "nw/Objects.h"
#include "nw/Physics.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/UIEffects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using nw::Vector3;

// Builds the guidance components by hand in a fresh engine for each test, runs frames with
// engine.Step and reads back labels, colours, positions and log lines. Some results arrive inside
// the call itself, as with quest updates, and are checked without a step; others, such as the
// read-out and the path lines, need a frame first. Components whose fields must be set before they
// wake are added to an inactive object, which is then switched on. The path tests extend the
// fixture with a walkable floor.
class Guidance : public ::testing::Test {
protected:
    nw::Engine engine;
    std::vector<std::string> logs;
    std::vector<std::string> analytics;
    int logListener = 0;
    int analyticsListener = 0;

    void SetUp() override {
        // Both callbacks capture this and the sink is reached through static calls, so TearDown
        // has to remove them before the two vectors go away.
        logListener = nw::LogSink::AddListener([this](const nw::LogSink::Line& l) { logs.push_back(l.text); });
        analyticsListener = nw::LogSink::AddAnalyticsListener([this](const std::string& e) { analytics.push_back(e); });
    }
    void TearDown() override {
        nw::LogSink::RemoveListener(logListener);
        nw::LogSink::RemoveAnalyticsListener(analyticsListener);
    }

    // A camera at the origin looking along +z, tagged "MainCamera".
    static nw::Camera* MainCamera() {
        nw::SceneObject* o = nw::SceneObject::Create("Camera");
        o->SetTag("MainCamera");
        return o->AddComponent<nw::Camera>();
    }
    static nw::Transform* Target(Vector3 at) {
        nw::SceneObject* o = nw::SceneObject::Create("Target");
        o->transform().SetPosition(at);
        return &o->transform();
    }
    // An object of the user interface: its transform is a rectangle transform.
    static nw::SceneObject* UiObject(const char* name) {
        // The transform class has to be named at creation, so this goes through SceneAccess; the
        // other helpers call SceneObject::Create with a name alone.
        nw::SceneObject* o = nw::SceneAccess::CreateDetached(nw::Engine::Current().ActiveScene(), name, nullptr,
                                                             &nw::ClassOf<nw::RectTransform>());
        nw::SceneAccess::RefreshActivation(*o);
        return o;
    }
    // The new object is already active when the component is added, so fields set on the returned
    // pointer come after the component has woken. A test that needs them earlier adds the
    // component to an inactive object instead.
    template <typename T> static T* Element(const char* name) {
        return nw::SceneObject::Create(name)->AddComponent<T>();
    }
};

// ---- quests ----

TEST_F(Guidance, QuestManagerShowsTheObjectiveAndPushesItsTargetToTheReadOut) {
    auto* display = Element<nw::Text>("Objective");
    display->sceneObject()->AddComponent<QuestTextDisplay>();
    auto* readOut = Element<IntelligentDistanceCalculator>("ReadOut");
    nw::Transform* door = Target({0, 0, 10});

    nw::SceneObject* managerObject = nw::SceneObject::Create("Quests");
    // Inactive while the quest text is filled in, so that switching the object on finds "Find the
    // fuse" and writes it to the label without a frame being run.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<QuestManager>();
    manager->quest = "Find the fuse";
    managerObject->SetActive(true);
    EXPECT_EQ(display->text(), "Find the fuse");
    EXPECT_EQ(QuestManager::instance.Get(), manager);
    EXPECT_EQ(readOut->targetDestination.Get(), nullptr) << "an empty target leaves the read-out alone";

    auto* step = Element<QuestData>("Step1");
    // No frame runs between these two calls and the checks: the text reaches the label, and the
    // target reaches both the manager and the read-out, within the calls.
    step->UpdateQuest("Open the door");
    step->UpdateQuestPosition(door);
    EXPECT_EQ(display->text(), "Open the door");
    EXPECT_EQ(manager->currentQuestPosition.Get(), door);
    EXPECT_EQ(readOut->targetDestination.Get(), door);
    step->QuestComplete();  // an empty list does nothing

    // Assigning the field does not touch the label by itself; the text is written when the object
    // is switched on again.
    manager->quest = "Run";
    managerObject->SetActive(false);
    managerObject->SetActive(true);
    EXPECT_EQ(display->text(), "Run") << "switching the manager on again redraws the label";

    // A second manager neither replaces the first nor goes away.
    auto* second = Element<QuestManager>("Quests2");
    EXPECT_EQ(QuestManager::instance.Get(), manager);
    EXPECT_NE(second->sceneObject(), nullptr);
    nw::Objects::Destroy(managerObject);
    // Gives the destruction a frame to take effect before a third manager looks for an existing
    // instance.
    engine.Step();
    auto* third = Element<QuestManager>("Quests3");
    EXPECT_EQ(QuestManager::instance.Get(), third) << "a destroyed instance counts as absent";
}

// ---- the read-out ----

struct ReadOutCase {
    const char* what;
    Vector3 target;
    // True when the marker is expected and false when the arrow is. A target half a unit straight
    // ahead counts as false although it lies in the middle of the view.
    bool inView;
    const char* label;  // the arrow's label out of view, the marker's in view
};

TEST_F(Guidance, ReadOutSwapsArrowAndMarkerAtTheViewEdgesAndOneUnitAhead) {
    MainCamera();
    auto* readOut = Element<IntelligentDistanceCalculator>("ReadOut");
    auto* arrowPivot = nw::SceneObject::Create("ArrowPivot");
    readOut->arrow2D_Object = arrowPivot;
    readOut->arrowImage = Element<nw::Image>("Arrow");
    readOut->destinatonImage = Element<nw::Image>("Marker");
    readOut->distanceWithArrow_Text = Element<nw::Text>("ArrowLabel");
    readOut->distanceOnDestination_Text = Element<nw::Text>("MarkerLabel");
    // Runs one frame without a target, so the read-out has started before the first row and has to
    // cope with an empty target.
    engine.Step();

    // Labels give the straight-line distance, not the depth: 500 up and 10 ahead is about 500.1
    // and reads "500m", 30 right and 5 ahead is about 30.4 and reads "30m". The marker's label is
    // a blank below 3 units, while the arrow's label still reads "0m" at half a unit. The row far
    // above shows that leaving the view vertically does not bring the arrow back.
    const ReadOutCase cases[] = {
        {"half a unit ahead", {0, 0, 0.5f}, false, "0m"},
        {"ahead, 2.99 away", {0, 0, 2.99f}, true, " "},
        {"ahead, 3 away", {0, 0, 3}, true, "3m"},
        {"ahead, 12.5 away", {0, 0, 12.5f}, true, "12m"},
        {"far above, still in view", {0, 500, 10}, true, "500m"},
        {"behind", {0, 0, -8}, false, "8m"},
        {"to the right, off the view", {30, 0, 5}, false, "30m"},
    };
    for (const ReadOutCase& c : cases) {
        SCOPED_TRACE(c.what);
        nw::Transform* target = Target(c.target);
        readOut->targetDestination = target;
        engine.Step();
        EXPECT_EQ(readOut->arrowImage->enabled(), !c.inView);
        EXPECT_EQ(readOut->distanceWithArrow_Text->enabled(), !c.inView);
        EXPECT_EQ(readOut->destinatonImage->enabled(), c.inView);
        if (c.inView) {
            EXPECT_EQ(readOut->distanceOnDestination_Text->text(), c.label);
            // The marker is expected 50 above the target's own screen point. The camera never
            // moves, so projecting after the step gives the same point the read-out saw.
            Vector3 screen = nw::Camera::main()->WorldToScreenPoint(c.target);
            EXPECT_NEAR(readOut->destinatonImage->transform().position().y, screen.y + 50, 1e-3);
        } else {
            EXPECT_EQ(readOut->distanceWithArrow_Text->text(), c.label);
            // Aimed at a point 3 units ahead of the camera.
            float expected = std::atan2(c.target.x, c.target.z - 3) * 57.29578f;
            Vector3 euler = arrowPivot->transform().localEulerAngles();
            // DeltaAngle compares around the circle, so 180 and -180 agree. The target at (30, 0,
            // 5) gives atan2(30, 2), about 86.2 degrees. The one half a unit ahead gives atan2(0,
            // -2.5), 180 degrees, because it lies short of the point 3 units ahead.
            EXPECT_NEAR(nw::Mathf::DeltaAngle(euler.z, expected), 0, 1e-2) << euler.z;
            EXPECT_NEAR(euler.y, 180, 1e-2);
        }
        // Each row has its own target, and the next row assigns a new one before it steps, so no
        // frame runs on the destroyed object.
        nw::Objects::Destroy(target->sceneObject());
    }
}

TEST_F(Guidance, ReadOutTakesItsTargetFromTheQuestManagerWhenItStarts) {
    MainCamera();
    nw::Transform* target = Target({0, 0, 20});
    auto* manager = Element<QuestManager>("Quests");
    // Written straight to the field, without the push that UpdateQuestPosition makes, so the
    // read-out can only get the target by asking the manager in its first frame.
    manager->currentQuestPosition = target;
    auto* readOut = Element<IntelligentDistanceCalculator>("ReadOut");
    EXPECT_EQ(readOut->targetDestination.Get(), nullptr);
    engine.Step();
    EXPECT_EQ(readOut->targetDestination.Get(), target);
    // The test never assigns a camera; the read-out picks up the main one by itself in the same
    // frame.
    EXPECT_EQ(readOut->playerCamera.Get(), &nw::Camera::main()->transform());
}

// ---- the stand-alone arrow ----

TEST_F(Guidance, StandAloneArrowColoursByRoundedDistanceAndSwapsOnlyWhenClose) {
    nw::Camera* camera = MainCamera();
    auto* arrow = Element<Intelligent2DArrow>("Arrow2D");
    arrow->playerCamera = &camera->transform();
    arrow->arrow2D_Object = nw::SceneObject::Create("Pivot");
    arrow->arrowImage = Element<nw::Image>("Arrow");
    // The outlines on the image and on the label belong to the setup: the one on the image is read
    // back below, since its colour changes with the distance too.
    arrow->arrowImage->sceneObject()->AddComponent<nw::Outline>();
    arrow->destinatonImage = Element<nw::Image>("Marker");
    arrow->distanceText = Element<nw::Text>("Label");
    arrow->distanceText->sceneObject()->AddComponent<nw::Outline>();
    const nw::Color32 nearArrow{206, 0, 0, 255}, farArrow{255, 185, 0, 255};

    // Every choice uses the rounded distance, with halves going to the even number. 6.5 becomes 6
    // and is near, 7.49 becomes 7 and is far; 4.5 becomes 4 and shows the marker, 4.51 becomes 5
    // and keeps the arrow. The target 3 units behind would be close enough for the marker, but
    // being behind it keeps the arrow and logs a line of its own.
    struct {
        float distance;
        const char* label;
        bool near;
        const char* line;
    } cases[] = {{6.5f, "6m", true, "Arrow is Showing2"},
                 {7.49f, "7m", false, "Arrow is Showing2"},
                 {4.5f, "4m", true, "destination is Showing"},
                 {4.51f, "5m", true, "Arrow is Showing2"},
                 {-3, "3m", true, "Arrow is Showing"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.distance);
        arrow->targetDestination = Target({0, 0, c.distance});
        // Cleared before the step so that the size check below counts the lines of this one frame.
        logs.clear();
        engine.Step();
        EXPECT_EQ(arrow->distanceText->text(), c.label) << "refreshed even while hidden";
        // Checked in the marker row as well: the arrow is recoloured even in a frame that hides
        // it.
        EXPECT_EQ(arrow->arrowImage->color.ToColor32(), c.near ? nearArrow : farArrow);
        EXPECT_EQ(arrow->distanceText->color.ToColor32(), c.near ? nw::Color32(255, 0, 0, 255) : nw::Color32(255, 255, 255, 255));
        EXPECT_EQ(arrow->arrowImage->GetComponent<nw::Outline>()->effectColor.ToColor32(),
                  c.near ? nw::Color32(255, 255, 255, 150) : nw::Color32(1, 1, 1, 150));
        // An assertion, because the next line reads logs[0] and must not run on an empty list.
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0], c.line);
        // The expected visibility follows from the expected log line, so a row cannot ask for a
        // line and a picture that disagree.
        const bool marker = std::string(c.line) == "destination is Showing";
        EXPECT_EQ(arrow->destinatonImage->enabled(), marker);
        EXPECT_EQ(arrow->arrowImage->enabled(), !marker);
        EXPECT_EQ(arrow->distanceText->enabled(), !marker);
    }
}

// ---- the indicator and the hint ----

class ProbeIndicator : public RAZUDIZ::UI::Indicators::Indicator {
    // Derived only so that a test can call the base class's inherited helpers directly and change
    // its margin.
    NW_COMPONENT(ProbeIndicator, RAZUDIZ::UI::Indicators::Indicator)
public:
    using Indicator::ClampIndicatorPosition;
    using Indicator::Vector3FixEdge;
    // Sets the inherited margin that the clamp measures from the screen edges.
    void SetPadding(float p) { padding = p; }
};
NW_REGISTER(ProbeIndicator)

TEST_F(Guidance, FixEdgePushesTheDominantPositiveCoordinateOntoTheEdge) {
    auto* indicator = Element<ProbeIndicator>("Indicator");
    // The larger coordinate by magnitude decides, and it is replaced by 1 only when it is not
    // negative. In (0.5, -0.2) x wins and becomes 1; in (0.2, -0.7) y wins but is negative, so
    // nothing changes. At (0, 0) neither is larger and both become 1.
    struct {
        Vector3 in;
        Vector3 out;
    } cases[] = {{{0.5f, 0.3f, 0}, {1, 0.3f, 0}},      {{0.2f, 0.8f, 0}, {0.2f, 1, 0}},
                 {{0.5f, -0.2f, 0}, {1, -0.2f, 0}},    {{0.2f, -0.7f, 0}, {0.2f, -0.7f, 0}},
                 {{-0.4f, -0.1f, 0}, {-0.4f, -0.1f, 0}}, {{0, 0, 0}, {1, 1, 0}}};
    for (auto& c : cases) {
        Vector3 r = indicator->Vector3FixEdge(c.in);
        // Exact comparison is fine here: a coordinate is either replaced by 1 or handed through
        // untouched.
        EXPECT_EQ(r.x, c.out.x) << c.in.x << ", " << c.in.y;
        EXPECT_EQ(r.y, c.out.y) << c.in.x << ", " << c.in.y;
    }
}

TEST_F(Guidance, IndicatorClampsIntoTheMarginAndBehindTheCameraSticksToAnEdge) {
    MainCamera();
    auto* indicator = UiObject("Indicator")->AddComponent<ProbeIndicator>();
    const float w = static_cast<float>(nw::Screen::width()), h = static_cast<float>(nw::Screen::height());
    auto at = [&] { return indicator->transform().position(); };

    // The margin is still the default, which the expected 100 and w - 100 rely on. The target is
    // level with the camera, so y lands in the middle of the screen.
    indicator->SetIndicatorPosition({-500, 0, 10});  // in front, far to the left
    EXPECT_EQ(at().x, 100);
    EXPECT_NEAR(at().y, h / 2, 1e-2);
    indicator->SetIndicatorPosition({3, 0, -10});  // behind and to the right: mirrored, then pushed right
    EXPECT_EQ(at().x, w - 100);

    indicator->SetPadding(w);  // a screen narrower than twice the margin
    // With the margin equal to w, the limits for x are w below and w - w = 0 above. x = w is not
    // below the margin, so the upper limit pulls it to 0. y = 50 is below the margin and is raised
    // to w, and the upper limit is not applied to it afterwards.
    indicator->ClampIndicatorPosition({w, 50});
    EXPECT_EQ(at().x, 0) << "at or above the margin: screen size minus the margin";
    EXPECT_EQ(at().y, w);
}

TEST_F(Guidance, HintFollowsTheQuestTargetUntilTheRoundedDistanceIsOneOrLess) {
    MainCamera();
    nw::SceneObject* player = nw::fps::CreatePlayer();
    nw::SceneObject* hintObject = UiObject("Hint");
    // Both components are added while the object is inactive and it is switched on last, so the
    // image is already there when the hint wakes.
    hintObject->SetActive(false);
    auto* icon = hintObject->AddComponent<nw::Image>();
    auto* hint = hintObject->AddComponent<HintsDisplay>();
    hintObject->SetActive(true);
    // Switched off by hand, so that finding the icon enabled later proves ShowHintContent did it.
    icon->SetEnabled(false);

    hint->ShowHintContent();  // no quest manager yet: the event goes out, the hint does not start
    EXPECT_EQ(analytics, std::vector<std::string>{"Hint Displayed!"});
    EXPECT_FALSE(hint->IsShowingHint());

    auto* manager = Element<QuestManager>("Quests");
    manager->sceneObject()->SetActive(false);  // active or not, the hint finds it
    // The target sits at the origin, so the player's z in each row is the distance to it.
    manager->currentQuestPosition = Target({0, 0, 0});
    // 1.5 rounds to the even 2 and the hint goes on; 1.49 rounds to 1 and 0.5 to 0, and both end
    // it.
    struct {
        float distance;
        bool goesOn;
    } cases[] = {{1.5f, true}, {1.49f, false}, {0.5f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.distance);
        player->transform().SetPosition({0, 0, c.distance});
        hint->ShowHintContent();
        EXPECT_TRUE(icon->enabled());
        // A physics step need not fall into every frame, so after a single frame the distance
        // might not have been checked yet.
        engine.Step(3);  // at least one physics step
        EXPECT_EQ(hint->IsShowingHint(), c.goesOn);
        EXPECT_EQ(icon->enabled(), c.goesOn);
    }
    // One event from the call without a manager and one from each of the three rows. The second
    // row calls while the hint of the first is still showing, and that call is counted too.
    EXPECT_EQ(analytics.size(), 4u);
}

// ---- path lines ----

class PathLines : public Guidance {
protected:
    void SetUp() override {
        // The base version comes first because it registers the listeners that the inherited
        // TearDown removes.
        Guidance::SetUp();
        nw::SceneObject* floor = nw::SceneObject::Create("Floor");
        floor->AddComponent<nw::BoxCollider>();  // something for the downward ray to hit
        // Scaled and placed like this, a unit box spans -5 to 15 in x and z with its top at y = 0.
        // Destinations at (12, 0, 12) are on it, and (500, 0, 500) is far outside.
        floor->transform().SetLocalScale({20, 1, 20});
        floor->transform().SetPosition({5, -0.5f, 5});
        auto* surface = floor->AddComponent<nw::NavMeshSurface>();
        surface->boxes.push_back({.center = {0, 0, 0}, .size = {1, 1, 1}});
        // The box was added after the surface component was created, so the queries are told that
        // their mesh is out of date.
        nw::NavMeshQueries::MarkDirty();
    }
};

TEST_F(PathLines, PathCreatorDrawsBothLinesWithTheirOffsetsAndEmptiesThemWithoutADestination) {
    auto* creator = Element<mapPathCreator>("PathCreator");
    auto* line = Element<nw::LineRenderer>("Line");
    auto* road = Element<nw::LineRenderer>("Road");
    creator->lineRenderer = line;
    creator->onRoadLineRenderer = road;
    // The two offsets differ so that the checks below can tell which line received which.
    creator->lineOffset = {0, 0.1f, 0};
    creator->RoadlineOffset = {0, 0.2f, 0};
    creator->wanderRadius = 0.5f;
    creator->rayCastDistance = 0.01f;  // the ray misses: the start stays at the origin
    // The marker hangs 5 units above the floor, which is why a ray of 0.01 misses and the later
    // one of 10 hits.
    creator->targetSphere = Target({1, 5, 1});
    creator->endTransform = Target({12, 0, 12});
    engine.Step();
    EXPECT_EQ(creator->StartPoint(), Vector3(0, 0, 0));
    // An assertion because a path needs at least two points; with none, the loop below would pass
    // without checking anything.
    ASSERT_GE(line->positionCount(), 2);
    EXPECT_EQ(road->positionCount(), line->positionCount());
    for (int i = 0; i < line->positionCount(); ++i) {
        EXPECT_NEAR(line->GetPosition(i).y - creator->WayPoints()[i].y, 0.1f, 1e-6);
        EXPECT_NEAR(road->GetPosition(i).y - creator->WayPoints()[i].y, 0.2f, 1e-6);
    }

    creator->rayCastDistance = 10;  // now it hits, and the start is drawn near the ground below the marker
    engine.Step();
    // Only nearness is checked: with a wanderRadius of 0.5 the start need not lie exactly below
    // the marker.
    EXPECT_LT(Vector3::Distance(creator->StartPoint(), {1, 0, 1}), 1.5f);

    creator->HideLine();
    // The step after HideLine matters: a creator that still had its destination would draw both
    // lines again in this frame.
    engine.Step();
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_EQ(road->positionCount(), 0);

    // A second creator removes its own object.
    auto* second = Element<mapPathCreator>("PathCreator2");
    // A reference that turns empty when its object is destroyed. The raw pointer second must not
    // be used after the step below.
    nw::Ref<nw::SceneObject> secondObject(second->sceneObject());
    engine.Step();
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(mapPathCreator::Instance.Get(), creator);
}

TEST_F(PathLines, MapNavigationDrawsAtItsTwoHeightsAndKeepsTheLinesWhenNoPathIsFound) {
    auto* nav = Element<MapNavigation>("MapNav");
    nav->lineRenderer = Element<nw::LineRenderer>("Mini");
    nav->PathLineRenderer = Element<nw::LineRenderer>("Path");
    nav->PathDrawOffset = 0.3f;
    // Called directly with both ends of the path, so the lines are filled without an engine step.
    nav->DoUpdate({1, 0, 1}, {12, 0, 12});
    const int count = nav->lineRenderer->positionCount();
    ASSERT_GE(count, 2);
    // The floor lies at 0, so the heights can be read off directly: -115 for the first line and
    // PathDrawOffset for the other.
    EXPECT_EQ(nav->lineRenderer->GetPosition(0).y, -115);
    EXPECT_EQ(nav->PathLineRenderer->GetPosition(count - 1).y, 0.3f);
    // A failed search leaves the last good path on both lines; only HideLine empties them.
    nav->DoUpdate({1, 0, 1}, {500, 0, 500});  // far off the mesh
    EXPECT_EQ(nav->lineRenderer->positionCount(), count);
    nav->HideLine();
    EXPECT_EQ(nav->PathLineRenderer->positionCount(), 0);
}

// ---- notes and typed text ----

TEST_F(Guidance, NoteHidesTheControlsAndDisablesThePlayerWhileOpen) {
    nw::SceneObject* player = nw::fps::CreatePlayer();
    auto* interaction = player->GetComponent<nw::fps::InteractionManager>();
    nw::SceneObject* controls = nw::SceneObject::Create("Controls");
    auto* core = Element<RirodCore>("Core");
    core->Controls = controls;
    auto* note = Element<Note>("Note");
    note->noteUI = nw::SceneObject::Create("Page");
    int closed = 0;
    bool enabledWhenClosed = false;
    // Records the player's state at the moment the event fires, which is what shows the order
    // inside ShowNoteUI. Each closing overwrites the flag, so the later check sees the second one.
    note->onCloseEvent.AddListener([&] {
        ++closed;
        enabledWhenClosed = interaction->IsPlayerEnabled();
    });

    note->ShowNoteUI(false);  // never opened: still fires and enables
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(interaction->IsPlayerEnabled());
    note->ShowNoteUI(true);
    EXPECT_TRUE(note->noteUI->activeSelf());
    EXPECT_FALSE(controls->activeSelf());
    EXPECT_FALSE(interaction->IsPlayerEnabled());
    note->ShowNoteUI(false);
    EXPECT_FALSE(enabledWhenClosed) << "the list fires before the player gets control back";
    EXPECT_FALSE(note->noteUI->activeSelf());
    EXPECT_TRUE(controls->activeSelf());
    EXPECT_TRUE(interaction->IsPlayerEnabled());
    EXPECT_EQ(closed, 2);
}

TEST_F(Guidance, TypingStepsCountSixteenBitUnits) {
    using guidance::TypingSteps;
    // Each entry is the text added by one typing step, and an empty text has no steps at all.
    EXPECT_EQ(TypingSteps(""), std::vector<std::string>{});
    EXPECT_EQ(TypingSteps("ab"), (std::vector<std::string>{"a", "b"}));
    // The accented letter takes two bytes in UTF-8 but one 16-bit unit, so it is a single step.
    EXPECT_EQ(TypingSteps("é!"), (std::vector<std::string>{"é", "!"}));
    // A four-byte UTF-8 character takes two 16-bit units and so two steps: the first brings the
    // whole character, so it is never cut in half, and the second adds nothing.
    EXPECT_EQ(TypingSteps("\xF0\x9F\x91\xBB"), (std::vector<std::string>{"\xF0\x9F\x91\xBB", ""}));
    // The literal is split because a hex escape would otherwise take the letter a as a further
    // digit.
    EXPECT_EQ(TypingSteps("\xFF" "a"), (std::vector<std::string>{"\xFF", "a"})) << "a stray byte is one step";
}

TEST_F(Guidance, DialogueTypesAtItsPaceInGameTime) {
    nw::SceneObject* o = nw::SceneObject::Create("Line");
    // The text and the speed have to be in place before the writer wakes, so the object stays off
    // until both are set.
    o->SetActive(false);
    auto* label = o->AddComponent<nw::Text>();
    label->SetText("Run!");
    o->AddComponent<DialogueWriter>()->typingSpeed = 0.25f;
    o->SetActive(true);
    engine.Step();
    EXPECT_EQ(label->text(), "R") << "the first character shows at once";
    // 15 frames at 60 a second make 0.25 s, the time of exactly one character.
    engine.Step(15);
    EXPECT_EQ(label->text(), "Ru");
    nw::Time::SetTimeScale(0);
    // Enough frames for four more characters if typing ran on real time.
    engine.Step(60);
    EXPECT_EQ(label->text(), "Ru") << "typing stands still while the game is paused";
    nw::Time::SetTimeScale(1);
    label->SetText("Hi");  // changed meanwhile: typing goes on from the changed text
    engine.Step(15);
    // The next character still comes from the text read at the start: the third of "Run!" is n,
    // and it is appended to whatever the label holds by then.
    EXPECT_EQ(label->text(), "Hin");
}

TEST_F(Guidance, TextAnimationShowsItsButtonWhenDoneAndRetypesTheWholeTextWhenCutOff) {
    nw::SceneObject* o = nw::SceneObject::Create("Prompt");
    o->SetActive(false);
    auto* label = o->AddComponent<nw::Text>();
    label->SetText("Tap to go on");
    auto* typing = o->AddComponent<TextAnimation>();
    typing->_text = label;
    typing->ButtonObj = nw::SceneObject::Create("Button");
    o->SetActive(true);
    // The button is hidden as soon as the object is switched on, before a frame runs.
    EXPECT_FALSE(typing->ButtonObj->activeSelf());
    engine.Step(14);  // 0.055 s a character at 60 frames a second: four characters so far
    const std::string partial = label->text();
    EXPECT_EQ(partial, "Tap ");
    // The label holds only "Tap " at this point, so the component has to go back to the full text
    // it kept. Typing starts over, and the same 14 frames bring the same four characters again.
    o->SetActive(false);  // a note closed halfway keeps its whole text for the next time
    o->SetActive(true);
    engine.Step(14);
    EXPECT_EQ(label->text(), "Tap ");
    EXPECT_FALSE(typing->ButtonObj->activeSelf());
    // Eight of the twelve characters are left, and a full second is more than enough for them and
    // for the button to appear.
    engine.Step(60);
    EXPECT_EQ(label->text(), "Tap to go on");
    EXPECT_TRUE(typing->ButtonObj->activeSelf());

    // Differs from what the component typed last, which is how it can tell new text from its own
    // half-typed one.
    label->SetText("Go");  // written by something else meanwhile: that is the new text
    o->SetActive(false);
    o->SetActive(true);
    engine.Step(30);
    EXPECT_EQ(label->text(), "Go");

    label->SetText("");
    o->SetActive(false);
    o->SetActive(true);
    engine.Step(1);
    EXPECT_TRUE(typing->ButtonObj->activeSelf()) << "an empty label shows the button at once";
}

TEST_F(Guidance, RoundedDistancesGoToTheEvenNeighbourAtHalves) {
    // A tie goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. The arrow and hint rows
    // above rest on the same rule: 6.5 reads as 6, while 1.5 counts as 2.
    struct {
        float d;
        const char* shown;
    } cases[] = {{2.5f, "2"}, {3.5f, "4"}, {2.49f, "2"}, {0.5f, "0"}, {1.5f, "2"}, {12.0f, "12"}};
    for (auto& c : cases) EXPECT_EQ(guidance::RoundedDistanceText(c.d), c.shown) << c.d;
}

}  // namespace
