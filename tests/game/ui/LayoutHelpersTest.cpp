// The stretching grid and the scroll-bar stepper.
#include "engine/core/Engine.h"
#include "engine/core/SceneAccess.h"
#include "engine/reflect/Codecs.h"
#include "nw/Layout.h"
#include "ui/AutoExpandGridLayoutGroup.h"
#include "ui/ScrollBarIncrementer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace RAZUDIZ::Utils::MiniComponents::UI;
using Grid = AutoExpandGridLayoutGroup;

// The fixture builds containers and cells with rectangle transforms, and the tests set a grid's
// properties, call Rebuild and read back where the cells landed. Calling Rebuild lays the grid out
// at once, without waiting for a frame. Left and Top turn a cell's pivot position into edge
// distances from the container's top left corner, so expected values can be worked out as plain
// offsets. The engine member must exist before an object is made, because UiObject places objects
// in the current engine's active scene.
class Layout : public ::testing::Test {
protected:
    nw::Engine engine;

    static nw::SceneObject* UiObject(const char* name, nw::Transform* parent = nullptr) {
        nw::SceneObject* o = nw::SceneAccess::CreateDetached(nw::Engine::Current().ActiveScene(), name, parent,
                                                             &nw::ClassOf<nw::RectTransform>());
        nw::SceneAccess::RefreshActivation(*o);
        return o;
    }
    // A W x H container (pivot top left, so children's positions read from its corner) with n cells.
    Grid* MakeGrid(float w, float h, int n, std::vector<nw::RectTransform*>* cells = nullptr) {
        nw::SceneObject* o = UiObject("Grid");
        auto* rt = o->GetComponent<nw::RectTransform>();
        rt->sizeDelta = {w, h};
        // Both anchors meet in one point, so sizeDelta is the container's real size and not an
        // addition to a stretched one.
        rt->anchorMin = rt->anchorMax = {0, 0};
        // The cells are children before the grid component is added, so the first layout already
        // sees all of them.
        for (int i = 0; i < n; ++i) {
            nw::SceneObject* c = UiObject("Cell", rt);
            if (cells) cells->push_back(c->GetComponent<nw::RectTransform>());
        }
        return o->AddComponent<Grid>();
    }
    // A laid-out child's left edge and width (its anchors are the parent's top left).
    static float Left(const nw::RectTransform* c) { return c->anchoredPosition.x - c->sizeDelta.x * c->pivot.x; }
    // Height grows upwards in anchored positions, so the sign is turned to measure downwards. A
    // cell 100 high with its pivot at 0.5 and an anchored y of -150 has its top at 150 - 50 = 100.
    static float Top(const nw::RectTransform* c) { return -c->anchoredPosition.y - c->sizeDelta.y * (1 - c->pivot.y); }
};

TEST_F(Layout, StretchingXFillsTheWidthWithThreeColumns) {
    std::vector<nw::RectTransform*> cells;
    Grid* grid = MakeGrid(300, 200, 3, &cells);
    grid->SetConstraint(Grid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetSpacing({10, 10});
    grid->Rebuild();
    // Two gaps of 10 leave 280 of the 300 for three columns, 93.333 each. Each left edge is one
    // width and one gap further on: 0, then 103.333, then 206.667.
    const float at[] = {0, 103.333f, 206.667f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(cells[i]->sizeDelta.x, 93.333f, 1e-3);
        EXPECT_NEAR(Left(cells[i]), at[i], 1e-3);
        EXPECT_EQ(cells[i]->sizeDelta.y, 100) << "y is not stretched with x";
    }
    // Masking with SizeDelta and comparing with the whole mask asks for every bit of it, so
    // driving just one axis would not pass.
    EXPECT_EQ(grid->tracker().PropertiesOf(cells[0]) & nw::DrivenTransformProperties::SizeDelta,
              nw::DrivenTransformProperties::SizeDelta);
}

TEST_F(Layout, ASingleChildSharesTheHeightWithTheConstraintCount) {
    for (Grid::ExpandSetting e : {Grid::ExpandSetting::y, Grid::ExpandSetting::both}) {
        std::vector<nw::RectTransform*> cells;
        Grid* grid = MakeGrid(300, 200, 1, &cells);
        grid->expandSetting = e;
        grid->SetConstraint(Grid::Constraint::FixedColumnCount);
        grid->SetConstraintCount(4);
        grid->SetSpacing({0, 7});
        grid->Rebuild();
        // The height is divided by the constraint count even though there is one row: 200 / 4 =
        // 50. Taking off the gaps of four rows would have given (200 - 21) / 4 = 44.75.
        EXPECT_EQ(cells[0]->sizeDelta.y, 50) << "one row: no spacing taken off";
    }
}

TEST_F(Layout, AFlexibleGridWithNoCellSizePutsEveryChildOnOneLine) {
    std::vector<nw::RectTransform*> cells;
    Grid* grid = MakeGrid(300, 200, 4, &cells);
    // Stretching is off, so the grid has to work with the zero cell size as given.
    grid->expandSetting = Grid::ExpandSetting::none;
    grid->SetCellSize({0, 0});
    grid->Rebuild();
    for (auto* c : cells) EXPECT_EQ(Top(c), 0);
}

TEST_F(Layout, ACountSetDirectlyBelowOneLaysOutAsOne) {
    // Scene data and the console write the field itself, past the property's floor of 1.
    for (Grid::Constraint constraint : {Grid::Constraint::FixedColumnCount, Grid::Constraint::FixedRowCount}) {
        std::vector<nw::RectTransform*> one, zero;
        // A grid with a proper count of 1 supplies the expected layout, so no positions are
        // written out for either constraint.
        Grid* reference = MakeGrid(300, 200, 3, &one);
        reference->SetConstraint(constraint);
        reference->SetConstraintCount(1);
        reference->Rebuild();
        for (int bad : {0, -3}) {
            SCOPED_TRACE(bad);
            // MakeGrid appends to the list it is given; without clearing, the second round would
            // compare the cells of the first grid again.
            zero.clear();
            Grid* grid = MakeGrid(300, 200, 3, &zero);
            grid->SetConstraint(constraint);
            nw::PlainValueContext ctx;
            // SetConstraintCount would raise the value to 1, so the number is written through the
            // field's reflection data. The pointer is first cast to the class that owns the field,
            // as the setter expects.
            const nw::FieldInfo* field = nw::ClassOf<Grid>().FindField("m_ConstraintCount");
            ASSERT_TRUE(field && field->set(field->owner->cast(grid), nw::Json(bad), ctx)) << ctx.Error();
            // The low value must really be stored; otherwise the comparison below would say
            // nothing about how the layout copes with it.
            ASSERT_EQ(grid->constraintCount(), bad);
            grid->Rebuild();
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(Left(zero[i]), Left(one[i]));
                EXPECT_EQ(Top(zero[i]), Top(one[i]));
                EXPECT_EQ(zero[i]->sizeDelta, one[i]->sizeDelta);
            }
            EXPECT_EQ(grid->preferredHeight(), reference->preferredHeight());
        }
    }
}

TEST_F(Layout, CornersMirrorAndSizePassesReportTheBlock) {
    std::vector<nw::RectTransform*> cells;
    Grid* grid = MakeGrid(400, 400, 3, &cells);
    grid->expandSetting = Grid::ExpandSetting::none;
    grid->SetConstraint(Grid::Constraint::FixedColumnCount);
    grid->SetConstraintCount(2);
    // Three cells in two columns need two rows of the default 100 x 100 cells. Starting from the
    // lower right, the first child takes the second column and second row: left 5 + 100 = 105, top
    // 100. The third child starts the upper row, so its top is 0.
    grid->SetStartCorner(Grid::Corner::LowerRight);
    grid->padding.left = 5;
    grid->Rebuild();
    // Two columns, two rows, mirrored on both axes: the first child sits bottom right.
    EXPECT_EQ(Left(cells[0]), 105);
    EXPECT_EQ(Top(cells[0]), 100);
    EXPECT_EQ(Left(cells[1]), 5);
    EXPECT_EQ(Top(cells[2]), 0);
    // The reported width is the padding plus two columns, 5 + 200, and the height is two rows.
    // Neither depends on the container's 400.
    EXPECT_EQ(grid->minWidth(), 205);
    EXPECT_EQ(grid->preferredHeight(), 200);
}

TEST_F(Layout, PropertiesStoreOnlyChangesAndTheCountNeverDropsBelowOne) {
    Grid* grid = MakeGrid(100, 100, 0);
    // The grid must be clean first, or the check that an equal cell size leaves it clean would
    // mean nothing.
    grid->Rebuild();
    EXPECT_FALSE(grid->IsDirty());
    grid->SetCellSize({100, 100});
    EXPECT_FALSE(grid->IsDirty()) << "an equal value changes nothing";
    for (int v : {0, -3}) {
        grid->SetConstraintCount(v);
        EXPECT_EQ(grid->constraintCount(), 1);
    }
    EXPECT_TRUE(grid->IsDirty());
    engine.Step();  // the frame lays out what is dirty
    EXPECT_FALSE(grid->IsDirty());
}

// This fixture adds a stepper with its bar and two buttons to the layout helpers. The references
// are assigned after AddComponent, so they are in place before a test calls the stepper but not
// while it is being created.
class Stepper : public Layout {
protected:
    ScrollBarIncrementer* stepper = nullptr;
    nw::Scrollbar* bar = nullptr;

    void SetUp() override {
        nw::SceneObject* o = UiObject("Stepper");
        stepper = o->AddComponent<ScrollBarIncrementer>();
        bar = nw::SceneObject::Create("Bar")->AddComponent<nw::Scrollbar>();
        stepper->scrollBar = bar;
        stepper->incrementButton = nw::SceneObject::Create("Up")->AddComponent<nw::Button>();
        stepper->decrementButton = nw::SceneObject::Create("Down")->AddComponent<nw::Button>();
    }
};

TEST_F(Stepper, StepsClampToTheRangeAndEaseOutTowardsTheTarget) {
    // 0.9 + 0.2 would be 1.1, so the target is cut to 1.0 and the remaining gap is 0.1. After one
    // frame the bar stands at about 0.9167.
    bar->SetValue(0.9f);
    stepper->Increment(0.2f);
    EXPECT_EQ(stepper->TargetValue(), 1.0f);
    engine.Step();
    // speed 10 at 60 frames a second closes a sixth of the gap each frame.
    EXPECT_NEAR(bar->value(), 0.9f + 0.1f / 6, 1e-4);
    // The gap shrinks by the same fraction every frame and never closes by that rule alone, so the
    // end of the movement needs its own check as well as the final value.
    engine.Step(200);
    EXPECT_FALSE(stepper->IsMoving()) << "the routine ends by itself at the target";
    EXPECT_NEAR(bar->value(), 1.0f, 1e-5);

    bar->SetValue(0);
    stepper->Decrement(0.3f);
    EXPECT_EQ(stepper->TargetValue(), 0);
    EXPECT_FALSE(stepper->IsMoving()) << "already there: it ends at once";

    stepper->Increment(0.5f);  // a press while moving retargets from where the bar is
    engine.Step(3);
    // After three frames the bar has covered 1 - (5/6)^3 of the way to 0.5 and stands near 0.21,
    // so the new target is about 0.71. Adding to the old target would have given 1.0, which the
    // upper check rules out.
    stepper->Increment(0.5f);
    EXPECT_GT(stepper->TargetValue(), 0.5f);
    EXPECT_LT(stepper->TargetValue(), 1.0f);
}

TEST_F(Stepper, ButtonsGreyOutAtTheEnds) {
    // The ends are inclusive: at 0.99 the up button is already off, and at 0.01 the down button
    // is. The second coordinate stays at 0.3 throughout, so the results differ by x alone.
    struct {
        float x;
        bool up, down;
    } cases[] = {{0.995f, false, true}, {0.005f, true, false}, {0.5f, true, true}, {0.99f, false, true}, {0.01f, true, false}};
    for (auto& c : cases) {
        stepper->SetButtonsStatus({c.x, 0.3f});
        EXPECT_EQ(stepper->incrementButton->interactable, c.up) << c.x;
        EXPECT_EQ(stepper->decrementButton->interactable, c.down) << c.x;
    }
}

}  // namespace
