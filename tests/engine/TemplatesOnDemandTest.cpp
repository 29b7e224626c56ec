// Templates a data asset names are read when a load opens them or when first copied: checking the
// asset only finds that they exist, a load reads the one it plays, and a bad template that nothing
// plays costs nothing until it is played, when the load fails with its message.
#include "TestContent.h"

#include "engine/core/Engine.h"
#include "engine/core/LogSink.h"
#include "nw/Asset.h"
#include "nw/Objects.h"
#include "nw/Scenes.h"
#include "nw/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// A catalogue of two templates that opens the one `open` picks (none for -1).
class TdShelf : public nw::Asset {
    NW_ASSET(TdShelf, nw::Asset)
public:
    nw::Ref<nw::Template> first, second;
    int open = 0;
    nw::Template* Opened() const { return open == 0 ? first.Get() : open == 1 ? second.Get() : nullptr; }
    std::vector<std::string> TemplatesInPlay() const override {
        if (nw::Template* t = Opened()) return {t->path()};
        return {};
    }
    static void Bind(nw::ClassBuilder<TdShelf>& b) { b.Field("first", &TdShelf::first).Field("second", &TdShelf::second); }
};
NW_REGISTER(TdShelf)

// Copies the shelf's open template as it comes alive, as the level manager does.
class TdCopier : public nw::Component {
    NW_COMPONENT(TdCopier, nw::Component)
public:
    nw::Ref<TdShelf> shelf;
    void Awake() override {
        if (shelf && shelf->Opened()) nw::Objects::Instantiate(*shelf->Opened());
    }
    static void Bind(nw::ClassBuilder<TdCopier>& b) { b.Field("shelf", &TdCopier::shelf); }
};
NW_REGISTER(TdCopier)

std::string TemplateOf(const std::string& root) { return R"({"template": true, "objects": [{"name": ")" + root + R"("}]})"; }

class TemplatesOnDemand : public ::testing::Test {
protected:
    nw::test::TestContent content;
    std::unique_ptr<nw::Engine> engine;
    std::vector<std::string> errors;
    int listener = 0;

    // Scene 0 holds a resident; scene 1 a copier of data/shelf.json, whose second template is
    // malformed unless `second` says otherwise.
    void Start(const std::string& second = "{ not json") {
        TearDown();
        engine.reset();  // the old engine first: engines nest as the current one
        content.WriteSceneList({{"Home", "scenes/Home.json"}, {"Play", "scenes/Play.json"}});
        content.Write("scenes/Home.json", nw::test::SceneFile({R"({"name": "Resident"})"}));
        content.Write("scenes/Play.json",
                      nw::test::SceneFile({R"({"name": "Copier", "components": [{"class": "TdCopier", "fields": {"shelf": {"asset": "data/shelf.json"}}}]})"}));
        content.Write("data/shelf.json",
                      R"({"class": "TdShelf", "fields": {"first": {"asset": "levels/a.json"}, "second": {"asset": "levels/b.json"}}})");
        content.Write("levels/a.json", TemplateOf("RootA"));
        content.Write("levels/b.json", second);
        content.Write("data/plain.json", R"({"class": "TdShelf"})");
        engine = std::make_unique<nw::Engine>(nw::EngineOptions{.contentDir = content.dir()});
        nw::LoadError e;
        ASSERT_TRUE(engine->content().LoadSceneList(&e)) << e.ToString();
        std::string error;
        ASSERT_TRUE(engine->LoadSceneNow(0, &error)) << error;
        listener = nw::LogSink::AddListener([this](const nw::LogSink::Line& l) {
            if (l.level == nw::LogLevel::Error) errors.push_back(l.text);
        });
    }
    void TearDown() override {
        if (listener) nw::LogSink::RemoveListener(std::exchange(listener, 0));
    }

    TdShelf* Shelf() {
        nw::LoadError e;
        auto* shelf = dynamic_cast<TdShelf*>(engine->content().GetAsset("data/shelf.json", &e));
        EXPECT_NE(shelf, nullptr) << e.ToString();
        return shelf;
    }
    // A background load of scene 1, let in at once; whether it arrived.
    bool LoadPlay() {
        auto op = nw::SceneManagement::LoadSceneAsync(1);
        engine->Step(2);
        return op && op->isDone();
    }
    std::vector<std::string> Unread() { return engine->content().UncheckedTemplates(); }
};

TEST_F(TemplatesOnDemand, CheckingTheAssetFindsItsTemplatesWithoutReadingThem) {
    Start();
    nw::LoadError e;
    ASSERT_TRUE(engine->content().Check("data/shelf.json", &e)) << e.ToString();
    EXPECT_EQ(Unread(), (std::vector<std::string>{"levels/a.json", "levels/b.json"}));
    ASSERT_NE(Shelf(), nullptr);
    EXPECT_EQ(Unread().size(), 2u) << "loading the asset reads no template either";

    // One that is not there, or lies outside the content folder, is found at once.
    struct Case {
        std::string file, target, message;
    } cases[] = {{"data/missing.json", "levels/gone.json", "levels/gone.json: cannot open the file"},
                 {"data/outside.json", "../outside.json", "stay inside it"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string& file = c.file;
        content.Write(file, R"({"class": "TdShelf", "fields": {"first": {"asset": ")" + c.target + R"("}}})");
        EXPECT_FALSE(engine->content().Check(file, &e));
        EXPECT_EQ(e.file, file);
        EXPECT_EQ(e.pointer, "/fields/first");
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
}

TEST_F(TemplatesOnDemand, ALoadReadsTheTemplateItPlaysAndFailsOnABadOneLeavingTheSceneAlone) {
    Start();
    ASSERT_NE(Shelf(), nullptr);
    ASSERT_TRUE(LoadPlay()) << "the malformed second template is not played";
    EXPECT_NE(nw::Objects::Find("RootA"), nullptr);
    EXPECT_EQ(Unread(), (std::vector<std::string>{"levels/b.json"}));

    std::string error;
    ASSERT_TRUE(engine->LoadSceneNow(0, &error)) << error;
    Shelf()->open = 1;
    errors.clear();
    EXPECT_FALSE(LoadPlay());
    EXPECT_EQ(nw::SceneManagement::GetActiveScene().name, "Home");
    EXPECT_NE(nw::Objects::Find("Resident"), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("levels/b.json: malformed JSON"), std::string::npos) << errors[0];
    EXPECT_FALSE(engine->LoadSceneNow(1, &error)) << "a direct load checks it too";
    EXPECT_NE(error.find("levels/b.json"), std::string::npos) << error;

    // A scene that does not name the shelf loads whatever the template the shelf opens holds.
    errors.clear();
    auto home = nw::SceneManagement::LoadSceneAsync(0);
    engine->Step(2);
    EXPECT_TRUE(home && home->isDone());
    EXPECT_EQ(errors, std::vector<std::string>{});
}

TEST_F(TemplatesOnDemand, ACopyOfATemplateNoLoadOpenedReadsItThen) {
    struct Case {
        const char* name;
        std::string second;
        bool copied;
        std::string error;
    } cases[] = {{"a template", TemplateOf("RootB"), true, ""},
                 {"a data asset where a template belongs", R"({"class": "TdShelf"})", false, "levels/b.json: not a template file"},
                 {"a malformed file", "{ not json", false, "levels/b.json: malformed JSON"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.second);
        TdShelf* shelf = Shelf();
        ASSERT_NE(shelf, nullptr);
        // Opened by nothing: the load leaves both unread, the copy reads the one it copies.
        shelf->open = -1;
        ASSERT_TRUE(LoadPlay());
        EXPECT_EQ(Unread().size(), 2u);
        errors.clear();
        nw::SceneObject* copy = nw::Objects::Instantiate(*shelf->second.Get());
        EXPECT_EQ(copy != nullptr, c.copied);
        if (c.copied) {
            EXPECT_EQ(copy->name(), "RootB");
            EXPECT_EQ(shelf->second->rootName(), "RootB");
        } else {
            ASSERT_EQ(errors.size(), 1u);
            EXPECT_NE(errors[0].find(c.error), std::string::npos) << errors[0];
        }
    }
}

}  // namespace
