/*
 * Keeps the settings of a cell grid and funnels both placement passes into one routine.
 * SetLayoutHorizontal and SetLayoutVertical only pass SetCellsAlongAxis a different axis number,
 * so a change to placement there affects both passes. The setters hand their member and the new
 * value to SetProperty instead of assigning, while expandSetting is a plain public field.
 */
#pragma once
// A grid of fixed-size cells, like a standard grid layout, whose cells can in addition stretch so
// that the columns fill the container's width, the rows its height, or both.
#include "nw/Layout.h"

#include <cstdint>

namespace RAZUDIZ::Utils::MiniComponents::UI {

class AutoExpandGridLayoutGroup : public nw::LayoutGroup {
    NW_COMPONENT(AutoExpandGridLayoutGroup, nw::LayoutGroup)
public:
    // x and y share their numbers with the axes SetCellsAlongAxis takes, but both and none are not
    // axes and must not be passed there.
    enum class ExpandSetting : int32_t { x = 0, y = 1, both = 2, none = 3 };
    enum class Corner : int32_t { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis : int32_t { Horizontal = 0, Vertical = 1 };
    enum class Constraint : int32_t { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    static void Bind(nw::ClassBuilder<AutoExpandGridLayoutGroup>& b);

    ExpandSetting expandSetting = ExpandSetting::x;

    Corner startCorner() const { return m_StartCorner; }
    void SetStartCorner(Corner value) { SetProperty(m_StartCorner, value); }
    Axis startAxis() const { return m_StartAxis; }
    void SetStartAxis(Axis value) { SetProperty(m_StartAxis, value); }
    nw::Vector2 cellSize() const { return m_CellSize; }
    void SetCellSize(nw::Vector2 value) { SetProperty(m_CellSize, value); }
    nw::Vector2 spacing() const { return m_Spacing; }
    void SetSpacing(nw::Vector2 value) { SetProperty(m_Spacing, value); }
    Constraint constraint() const { return m_Constraint; }
    void SetConstraint(Constraint value) { SetProperty(m_Constraint, value); }
    int constraintCount() const { return m_ConstraintCount; }
    // Never below 1.
    void SetConstraintCount(int value) { SetProperty(m_ConstraintCount, value < 1 ? 1 : value); }

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
    void SetLayoutVertical() override { SetCellsAlongAxis(1); }

protected:
    // axis is 0 from the horizontal pass and 1 from the vertical one.
    void SetCellsAlongAxis(int axis);

    Corner m_StartCorner = Corner::UpperLeft;
    Axis m_StartAxis = Axis::Horizontal;
    nw::Vector2 m_CellSize{100, 100};
    nw::Vector2 m_Spacing{0, 0};
    Constraint m_Constraint = Constraint::Flexible;
    // SetConstraintCount(0) stores 1; code in a derived class that writes this directly has to
    // keep the same floor.
    int m_ConstraintCount = 2;
};

}  // namespace RAZUDIZ::Utils::MiniComponents::UI
