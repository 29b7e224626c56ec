// Controls, images, sound state and camera projections, in code and through scene data.
#include "engine/core/Engine.h"
#include "nw/Audio.h"
#include "nw/Objects.h"
#include "nw/Rendering.h"
#include "nw/Time.h"
#include "nw/UI.h"
#include "tests/engine/TestContent.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Records what the scene data's event calls hand it.
class UiProbe : public nw::Component {
    NW_COMPONENT(UiProbe, nw::Component)
public:
    // Values in the order the calls arrive, which lets a test check the order of the event's
    // entries.
    std::vector<float> values;
    int clicks = 0;
    void Take(float v) { values.push_back(v); }
    void Click() { ++clicks; }
    static void Bind(nw::ClassBuilder<UiProbe>& b) {
        // Scene data names these methods together with the class, as in UiProbe.Take.
        b.Method<float>("Take", &UiProbe::Take).Method("Click", &UiProbe::Click);
    }
};
NW_REGISTER(UiProbe)

// Enough context to call a bound operation that takes no references.
struct NoRefs : nw::ValueContext {
    // Refuses every reference, so an operation that needs one cannot get it from this context.
    bool ResolveRef(const nw::Json&, const nw::ClassInfo&, nw::Object*&) override { return false; }
    nw::Json EncodeRef(const nw::Object*) override { return nullptr; }
};

class UiTest : public ::testing::Test {
protected:
    // Must stay above the engine, whose initialiser reads the folder. The folder is also removed
    // only after the engine is gone.
    nw::test::TestContent content;
    nw::Engine engine{nw::EngineOptions{.contentDir = content.dir()}};

    // The rectangle and camera tests below work out their numbers from this size and its 16:9
    // shape.
    void SetUp() override { nw::Screen::SetResolution(1920, 1080); }

    // Loads one scene made of these objects; fails the test on a load error.
    void LoadScene(const std::vector<std::string>& objects) {
        content.WriteSceneList({{"Test", "scenes/Test.json"}});
        content.Write("scenes/Test.json", nw::test::SceneFile(objects));
        nw::LoadError listError;
        // A failed ASSERT leaves only this helper and not the test that called it, so callers
        // check what they find before using it.
        ASSERT_TRUE(engine.content().LoadSceneList(&listError)) << listError.ToString();
        std::string error;
        ASSERT_TRUE(engine.LoadSceneNow(0, &error)) << error;
    }
    template <typename T> static T* Find(const char* name) {
        // Inactive objects are included. The result is null both when the object is missing and
        // when it lacks the component.
        nw::SceneObject* o = nw::Objects::Find(name, true);
        return o ? o->GetComponent<T>() : nullptr;
    }
    template <typename T> static T* Make(const char* name = "Control") {
        // Each call makes a new object, so several controls in one test may share the default
        // name.
        return nw::SceneObject::Create(name)->AddComponent<T>();
    }
};

TEST_F(UiTest, SliderValueStaysInItsRange) {
    struct Case { float min, max; bool whole; float in, out; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Whole numbers round halves to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A NaN falls
    // back to the minimum, and so does any value in a reversed range: 3 in 5..1 gives 5.
    for (const Case& c : std::vector<Case>{{0, 1, false, 0.25f, 0.25f}, {0, 1, false, -3, 0}, {0, 1, false, 7, 1},
                                           {0, 10, true, 2.5f, 2}, {0, 10, true, 3.5f, 4}, {0, 10, true, 12, 10},
                                           {2, 4, false, nan, 2}, {5, 1, false, 3, 5}}) {
        auto* s = Make<nw::Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.in);
        EXPECT_EQ(s->value(), c.out) << "range " << c.min << ".." << c.max << " whole " << c.whole << " in " << c.in;
    }
    auto* s = Make<nw::Slider>();
    s->maxValue = 10;
    // 8 fits the range 0..10 at this point. The next line changes only the limit, so value() has
    // to apply the range when it is read.
    s->SetValueWithoutNotify(8);
    s->maxValue = 4;
    EXPECT_EQ(s->value(), 4) << "a narrowed range clamps what is read";
    // The clamped 4 is the top of the range, so the normalized value is 1 and not 8 / 4 = 2.
    EXPECT_FLOAT_EQ(s->normalizedValue(), 1);
}

TEST_F(UiTest, SliderNotifiesOnlyRealChangesThroughSetValue) {
    auto* s = Make<nw::Slider>();
    s->maxValue = 4;
    std::vector<float> seen;
    int id = s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    s->SetValue(9);  // clamped to 4
    s->SetValue(4);  // no change
    // Moves the value from 4 to 1 unseen, so the next call, to 2, is a real change and is
    // reported.
    s->SetValueWithoutNotify(1);
    s->SetValue(2);
    s->onValueChanged.RemoveListener(id);
    s->SetValue(3);
    EXPECT_EQ(seen, (std::vector<float>{4, 2}));
    // The call after the listener was removed still stored its value.
    EXPECT_EQ(s->value(), 3);
}

TEST_F(UiTest, SceneDataSetsControlsQuietlyAndBindsTheirEvents) {
    // Both entries of the slider's event call the same method. The first has no argument of its
    // own and passes on the slider's value, while the second always passes 0.5.
    LoadScene({R"({"id": "probe", "name": "Probe", "components": [{"class": "UiProbe"}]})",
               R"({"name": "Volume", "components": [{"class": "Slider", "fields": {
                   "maxValue": 10, "value": 30, "wholeNumbers": true,
                   "onValueChanged": [{"target": {"ref": "probe"}, "call": "UiProbe.Take"},
                                      {"target": {"ref": "probe"}, "call": "UiProbe.Take", "arg": 0.5}]}}]})",
               R"({"name": "Ok", "components": [{"class": "Button", "fields": {
                   "onClick": [{"target": {"ref": "probe"}, "call": "UiProbe.Click"}]}}]})",
               R"({"name": "Fill", "components": [{"class": "Image", "fields": {"fillAmount": 5}}]})"});
    auto* probe = Find<UiProbe>("Probe");
    auto* slider = Find<nw::Slider>("Volume");
    ASSERT_TRUE(probe && slider);
    // The file asks for 30, with a maximum of 10.
    EXPECT_EQ(slider->value(), 10) << "clamped when loaded";
    EXPECT_TRUE(probe->values.empty()) << "loading fires no change event";
    // The fill amount of 5 in the file is held to 1, the same limit as for writes from code.
    EXPECT_EQ(Find<nw::Image>("Fill")->fillAmount(), 1);

    // 3.4 is rounded to 3 before the event fires, because the slider takes whole numbers.
    slider->SetValue(3.4f);
    EXPECT_EQ(probe->values, (std::vector<float>{3, 0.5f})) << "the list's own value, then the fixed argument";

    // The console presses through the bind table.
    auto* button = Find<nw::Button>("Ok");
    // at(0) throws if no Press is bound, so the test fails here and never uses a missing entry.
    const nw::MethodInfo* press = button->GetClass().FindMethods("Press").at(0);
    NoRefs ctx;
    nw::Json result;
    ASSERT_TRUE(press->invokeJson(button, nullptr, ctx, &result));
    // The result is the return value of Press, true because the button could be used.
    EXPECT_EQ(result, true);
    EXPECT_EQ(probe->clicks, 1);
}

TEST_F(UiTest, ButtonPressFiresOnlyWhenItCanBeUsed) {
    auto* button = Make<nw::Button>();
    int a = 0, b = 0;
    int idA = button->onClick.AddListener([&] { ++a; });
    button->onClick.AddListener([&] { ++b; });
    EXPECT_TRUE(button->Press());
    // Only the first listener leaves. The second press therefore raises b to 2, while a stays at
    // 1.
    button->onClick.RemoveListener(idA);
    EXPECT_TRUE(button->Press());
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);

    button->interactable = false;
    EXPECT_FALSE(button->Press());
    // Each obstacle is lifted before the next is set, so every refused press has exactly one
    // cause.
    button->interactable = true;
    button->SetEnabled(false);
    EXPECT_FALSE(button->Press());
    button->SetEnabled(true);
    button->sceneObject()->SetActive(false);
    EXPECT_FALSE(button->Press());
    EXPECT_EQ(b, 2) << "no click while greyed out, disabled or hidden";
}

TEST_F(UiTest, TogglePressFlipsAndNotifies) {
    auto* t = Make<nw::Toggle>();
    std::vector<bool> seen;
    t->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    // A new toggle is on, so the first press turns it off and reports false.
    t->Press();
    t->SetIsOnWithoutNotify(true);
    // The quiet call has already switched it on, so this changes nothing and reports nothing.
    t->SetIsOn(true);
    t->interactable = false;
    // A press on a toggle that is not interactable neither flips nor notifies, so it is still on
    // at the end.
    t->Press();
    EXPECT_EQ(seen, std::vector<bool>{false});
    EXPECT_TRUE(t->isOn());
}

TEST_F(UiTest, ImageFillIsClampedOnEveryWrite) {
    auto* image = Make<nw::Image>();
    // Values outside 0..1 go to the nearer end, and a NaN becomes 0.
    for (auto [in, out] : std::vector<std::pair<float, float>>{
             {0.25f, 0.25f}, {-1, 0}, {1.5f, 1}, {std::numeric_limits<float>::quiet_NaN(), 0}}) {
        image->SetFillAmount(in);
        EXPECT_EQ(image->fillAmount(), out) << in;
    }
}

TEST_F(UiTest, RectTransformFromSceneDataReplacesTheTransform) {
    LoadScene({R"({"name": "Canvas", "components": [{"class": "Canvas"}, {"class": "RectTransform", "fields": {
                   "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
                   "children": [{"name": "Bar", "components": [{"class": "RectTransform", "fields": {
                   "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [-20, 10], "pivot": [0, 1],
                   "anchoredPosition": [4, 5]}}]}]})"});
    nw::SceneObject* bar = nw::Objects::Find("/Canvas/Bar");
    ASSERT_NE(bar, nullptr);
    auto* rt = bar->GetComponent<nw::RectTransform>();
    // The RectTransform takes the place of the object's transform, so both ways of asking must
    // give the same component.
    ASSERT_EQ(rt, &bar->transform());
    nw::Rect r = rt->rect();
    // The canvas fills the 1920 x 1080 screen. The bar's anchors span half its width and all its
    // height, and sizeDelta is added to that: 960 - 20 = 940 and 1080 + 10 = 1090.
    EXPECT_FLOAT_EQ(r.width, 940);   // half of 1920, less 20
    EXPECT_FLOAT_EQ(r.height, 1090);
    // The rectangle is measured from the pivot. Pivot (0, 1) is the top left corner, so x starts
    // at 0 and y at -1090; anchoredPosition does not enter into it.
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.y, -1090);
    EXPECT_EQ(rt->anchoredPosition, (nw::Vector2{4, 5}));
}

// --- sound ---------------------------------------------------------------------------------

class AudioTest : public UiTest {
protected:
    nw::AudioClip clip;
    void SetUp() override {
        // The base fixture sets the screen size, which overriding SetUp would otherwise skip.
        UiTest::SetUp();
        clip.length = 2.5f;
    }
    // Steps whole frames until `seconds` of real time have passed (60 frames a second).
    void Advance(float seconds) { engine.Step(static_cast<int>(std::lround(seconds * 60))); }
};

TEST_F(AudioTest, ClipPlaysForItsLengthUnlessLooping) {
    auto* source = Make<nw::AudioSource>();
    source->clip = &clip;
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // 2.4 s is just short of the clip's end, and the 0.2 s that follow bring the total to 2.6 s.
    Advance(2.4f);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.2f);
    EXPECT_FALSE(source->isPlaying()) << "past the clip's 2.5 s";

    source->loop = true;
    source->Play();
    // Longer than two full lengths of the clip, so only looping can keep it playing.
    Advance(6);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlaybackPosition) {
    auto* source = Make<nw::AudioSource>();
    source->clip = &clip;
    source->Play();
    Advance(2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    // Longer than the whole clip, so the sound would be over if paused time counted.
    Advance(5);
    source->UnPause();
    EXPECT_NEAR(source->time(), 2, 1e-3);
    // Playback goes on from 2 s: 2.4 s is still inside the clip, and the next 0.2 s pass its end.
    Advance(0.4f);
    EXPECT_TRUE(source->isPlaying());
    Advance(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsPlayAlongsideAndLeaveTheClipAlone) {
    nw::AudioClip shot;
    shot.length = 1;
    auto* source = Make<nw::AudioSource>();
    source->PlayOneShot(&shot, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(source->clip) << "a one-shot does not become the source's clip";
    // The one-shot lasts 1 s, so 1.1 s is enough to end it, although it never became the source's
    // clip.
    Advance(1.1f);
    EXPECT_FALSE(source->isPlaying());

    source->PlayOneShot(&shot);
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << "Stop ends one-shots too";
    // A null clip is accepted and starts nothing.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, SourcesOnInactiveObjectsStaySilent) {
    auto* source = Make<nw::AudioSource>();
    source->clip = &clip;
    // With looping on, silence cannot come from the clip running out.
    source->loop = true;
    source->Play();
    source->sceneObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "switching off stops the sound";
    // Neither way of starting a sound has an effect while the object is inactive.
    source->Play();
    source->PlayOneShot(&clip);
    EXPECT_FALSE(source->isPlaying());
    source->sceneObject()->SetActive(true);
    EXPECT_TRUE(source->isPlaying()) << "playOnAwake starts it again when switched on";
}

TEST_F(AudioTest, ClipAssetsAndPlayOnAwakeFromSceneData) {
    // Written before the scene is loaded, because the scene's clip field names this file.
    content.Write("audio/scream.json", R"({"class": "AudioClip", "fields": {"length": 2.5}})");
    LoadScene({R"({"name": "Music", "components": [{"class": "AudioSource", "fields": {
                   "clip": {"asset": "audio/scream.json"}, "volume": 0.5}}]})"});
    auto* source = Find<nw::AudioSource>("Music");
    ASSERT_TRUE(source && source->clip);
    EXPECT_FLOAT_EQ(source->clip->length, 2.5f);
    // Nothing here calls Play: playOnAwake is left at its default and starts the sound with the
    // scene.
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioTest, ClipAtPointRemovesItsObjectAfterTheClip) {
    nw::Audio::PlayClipAtPoint(&clip, {1, 2, 3}, 0.7f);
    // The call returns no object to the test, so it is looked up by the name the engine gives it.
    nw::SceneObject* o = nw::Objects::Find("One shot audio");
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->transform().position(), (nw::Vector3{1, 2, 3}));
    EXPECT_TRUE(o->GetComponent<nw::AudioSource>()->isPlaying());
    // Just past the clip's 2.5 s, by when the helper object must have been removed as well.
    Advance(2.6f);
    EXPECT_EQ(nw::Objects::Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, ListenerVolumeIsClamped) {
    nw::AudioListener::SetVolume(3);
    EXPECT_EQ(nw::AudioListener::volume(), 1);
    nw::AudioListener::SetVolume(-1);
    EXPECT_EQ(nw::AudioListener::volume(), 0);
    // The volume belongs to no single listener, so it is put back to full for the tests that
    // follow.
    nw::AudioListener::SetVolume(1);
}

// --- cameras -------------------------------------------------------------------------------

TEST_F(UiTest, PerspectiveProjectionWorkedValues) {
    auto* cam = Make<nw::Camera>("Eye");
    cam->fieldOfView = 90;  // tan(45°) = 1: at distance d the view is 2d high and 2d·16/9 wide
    struct Case { nw::Vector3 world, screen; };
    // The z of a screen point is its distance ahead of the camera, and y counts upwards from the
    // bottom. At distance 10 the view reaches 10 up and 17.78 sideways, so the second point is on
    // the top edge and the third in the bottom left corner. In the last case half the view at
    // distance 20 is 35.56 wide and 20 high, which gives x = 960 + 135 = 1095 and y = 540 + 67.5 =
    // 607.5.
    for (const Case& c : std::vector<Case>{{{0, 0, 10}, {960, 540, 10}},
                                           {{0, 10, 10}, {960, 1080, 10}},
                                           {{-160.0f / 9, -10, 10}, {0, 0, 10}},
                                           {{5, 2.5f, 20}, {960 + 960 * 5 / (20 * 16.0f / 9), 540 + 540 * 2.5f / 20, 20}}}) {
        nw::Vector3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-2) << c.world.x << "," << c.world.y << "," << c.world.z;
        EXPECT_NEAR(s.y, c.screen.y, 1e-2);
        EXPECT_NEAR(s.z, c.screen.z, 1e-4);
    }
    // Viewport coordinates run from 0 to 1, so the point on the top edge that gave 1080 pixels
    // gives 1 here.
    nw::Vector3 v = cam->WorldToViewportPoint({0, 10, 10});
    EXPECT_NEAR(v.y, 1, 1e-5);

    // Turned to look along +x from (0, 0, -10): left-handed, so +x is 90° about y.
    cam->transform().SetPosition({0, 0, -10});
    cam->transform().SetEulerAngles({0, 90, 0});
    ASSERT_NEAR(cam->transform().forward().x, 1, 1e-5);
    nw::Vector3 ahead = cam->WorldToScreenPoint({5, 0, -10});
    EXPECT_NEAR(ahead.x, 960, 1e-2);
    // The camera stands at x = 0 and looks along +x, so the point at x = 5 is 5 units ahead.
    EXPECT_NEAR(ahead.z, 5, 1e-4);
    // The point lies 5 ahead and 5 to the right. Half the view there is 8.89 wide, so x is about
    // 0.5 + 0.5 * 5 / 8.89 = 0.78.
    nw::Vector3 right = cam->WorldToViewportPoint({5, 0, -15});  // camera's right is world -z
    EXPECT_GT(right.x, 0.5f);
}

TEST_F(UiTest, RaysLeaveFromTheNearPlaneThroughTheScreenPoint) {
    auto* cam = Make<nw::Camera>("Eye");
    cam->fieldOfView = 90;
    cam->nearClipPlane = 0.5f;
    nw::Ray centre = cam->ScreenPointToRay({960, 540, 0});
    // The ray starts on the near plane, 0.5 in front of the camera, and not at the camera itself.
    EXPECT_NEAR(centre.origin.z, 0.5f, 1e-5);
    EXPECT_NEAR(centre.direction.z, 1, 1e-5);

    nw::Ray corner = cam->ScreenPointToRay({1920, 1080, 0});
    // One unit ahead, the corner of the view lies 16/9 to the right and 1 up. The ray's direction
    // has length 1, so the expected one is normalized too.
    nw::Vector3 expected = nw::Vector3{16.0f / 9, 1, 1}.Normalized();
    EXPECT_NEAR(corner.direction.x, expected.x, 1e-5);
    EXPECT_NEAR(corner.direction.y, expected.y, 1e-5);
    // Round trip: a point along the ray projects back onto the same pixel.
    nw::Vector3 back = cam->WorldToScreenPoint(corner.GetPoint(7));
    EXPECT_NEAR(back.x, 1920, 1e-2);
    EXPECT_NEAR(back.y, 1080, 1e-2);

    cam->orthographic = true;
    // This is half the height of the view, so half the width is 5 * 16/9 = 8.89.
    cam->orthographicSize = 5;
    nw::Ray flat = cam->ScreenPointToRay({1920, 540, 0});
    // Without perspective the screen point shifts the origin of the ray, and the direction stays
    // straight ahead.
    EXPECT_NEAR(flat.origin.x, 5 * 16.0f / 9, 1e-4);
    EXPECT_NEAR(flat.direction.z, 1, 1e-5);
    // 5 below the centre is the bottom edge of the view at whatever distance, hence 0.
    EXPECT_NEAR(cam->WorldToViewportPoint({0, -5, 3}).y, 0, 1e-5);
}

TEST_F(UiTest, MainCameraIsTheFirstUsableTaggedOne) {
    // Without any camera the answer is null.
    EXPECT_EQ(nw::Camera::main(), nullptr);
    auto* untagged = Make<nw::Camera>("Plain");
    auto* off = Make<nw::Camera>("Off");
    off->sceneObject()->SetTag("MainCamera");
    off->SetEnabled(false);
    auto* on = Make<nw::Camera>("On");
    on->sceneObject()->SetTag("MainCamera");
    // The untagged camera and the disabled one were created earlier, so both must be passed over
    // to reach this one.
    EXPECT_EQ(nw::Camera::main(), on);
    on->sceneObject()->SetActive(false);
    // The last usable camera is now inactive, and the search does not fall back to the untagged or
    // the disabled one.
    EXPECT_EQ(nw::Camera::main(), nullptr);
    (void)untagged;
}

TEST(QualitySettingsTest, LevelsAreClampedAndNamed) {
    ASSERT_EQ(nw::QualitySettings::names().size(), 6u);
    EXPECT_EQ(nw::QualitySettings::names().front(), "Very Low");
    EXPECT_EQ(nw::QualitySettings::names().back(), "Ultra");
    // The level is shared by the whole program, so it is remembered here and restored at the end.
    int before = nw::QualitySettings::GetQualityLevel();
    nw::QualitySettings::SetQualityLevel(9);
    // Six names give the levels 0 to 5, so 9 is held to 5 and -2 to 0.
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 5);
    nw::QualitySettings::SetQualityLevel(-2);
    EXPECT_EQ(nw::QualitySettings::GetQualityLevel(), 0);
    nw::QualitySettings::SetQualityLevel(before);
}

}  // namespace
