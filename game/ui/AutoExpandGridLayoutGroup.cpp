/*
 * Arranges children in a grid whose cells can stretch to fill the rect along one axis or both. The
 * two input methods report the size the grid asks for, based on the plain cell size.
 * SetCellsAlongAxis then does the placing: axis 0 sets anchors and plain sizes, axis 1 works out
 * columns and rows together and gives each child its final position and size. Line counts come
 * from a fixed column or row count, or from how many cells fit the rect.
 */
#include "ui/AutoExpandGridLayoutGroup.h"

#include "nw/Mathf.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace RAZUDIZ::Utils::MiniComponents::UI {

void AutoExpandGridLayoutGroup::Bind(nw::ClassBuilder<AutoExpandGridLayoutGroup>& b) {
    using G = AutoExpandGridLayoutGroup;
    b.Field("expandSetting", &G::expandSetting)
        .Field("m_StartCorner", &G::m_StartCorner)
        .Field("m_StartAxis", &G::m_StartAxis)
        .Field("m_CellSize", &G::m_CellSize)
        .Field("m_Spacing", &G::m_Spacing)
        .Field("m_Constraint", &G::m_Constraint)
        .Field("m_ConstraintCount", &G::m_ConstraintCount)
        .Property("startCorner", &G::startCorner, &G::SetStartCorner)
        .Property("startAxis", &G::startAxis, &G::SetStartAxis)
        .Property("cellSize", &G::cellSize, &G::SetCellSize)
        .Property("spacing", &G::spacing, &G::SetSpacing)
        .Property("constraint", &G::constraint, &G::SetConstraint)
        .Property("constraintCount", &G::constraintCount, &G::SetConstraintCount);
}
NW_REGISTER(AutoExpandGridLayoutGroup)

namespace {

// ceil(n / count - 0.001), the way the grid counts lines so that an exact fit takes no extra line.
int Lines(int n, int count) { return static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(count) - 0.001f)); }

// Low wins over high when they cross, as a plain clamp does.
int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// How many cells of the given size fit along a length; unlimited when a cell takes no room.
// Saturating: a tiny or non-finite cell size gives a count, never an overflowing conversion.
int Fit(float length, float padding, float cell, float spacing) {
    // Written as a negated test so that NaN, which fails every comparison, also ends up here.
    if (!(cell + spacing > 0)) return INT_MAX;
    // Adding one spacing makes up for the last cell having none after it: length 320, padding 20,
    // cell 90 and spacing 10 give 310 / 100, so 3 cells. The 0.001 keeps an exact fit from
    // rounding down, and the minimum of 1 keeps callers from dividing by zero.
    return std::max(1, nw::Mathf::SaturatingToInt(std::floor((length - padding + spacing + 0.001f) / (cell + spacing))));
}

// The field is set directly by scene data or the console too; like the property, the layout
// never takes fewer than 1 (0 would divide by zero).
int CountOf(int constraintCount) { return constraintCount < 1 ? 1 : constraintCount; }

}  // namespace

void AutoExpandGridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = static_cast<int>(rectChildren().size());
    int minColumns, preferredColumns;
    switch (m_Constraint) {
        case Constraint::FixedColumnCount: minColumns = preferredColumns = CountOf(m_ConstraintCount); break;
        // Seven children in 3 rows need 3 columns, as 7 / 3 is rounded up.
        case Constraint::FixedRowCount: minColumns = preferredColumns = Lines(n, CountOf(m_ConstraintCount)); break;
        default:
            minColumns = 1;
            // Aims at a roughly square grid: 10 children prefer 4 columns, while the minimum stays
            // at a single column.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
            break;
    }
    const float pad = static_cast<float>(padding.horizontal());
    // Each column is counted with a spacing and the surplus one is taken off: 3 columns of 100
    // with spacing 10 and padding 20 ask for 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + (m_CellSize.x + m_Spacing.x) * minColumns - m_Spacing.x,
                          pad + (m_CellSize.x + m_Spacing.x) * preferredColumns - m_Spacing.x, -1, 0);
}

void AutoExpandGridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = static_cast<int>(rectChildren().size());
    int rows;
    switch (m_Constraint) {
        case Constraint::FixedRowCount: rows = CountOf(m_ConstraintCount); break;
        case Constraint::FixedColumnCount: rows = Lines(n, CountOf(m_ConstraintCount)); break;
        default: {
            // The row count depends on the rect's present width, so the width has to be settled
            // before this runs. If Fit reports no limit, all children land in a single row.
            const float width = rectTransform() ? rectTransform()->rect().width : 0;
            const int columns = Fit(width, static_cast<float>(padding.horizontal()), m_CellSize.x, m_Spacing.x);
            rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(columns)));
            break;
        }
    }
    const float height = static_cast<float>(padding.vertical()) + (m_CellSize.y + m_Spacing.y) * rows - m_Spacing.y;
    // Minimum and preferred height are the same, so the grid does not offer to be squeezed
    // vertically.
    SetLayoutInputForAxis(height, height, -1, 1);
}

void AutoExpandGridLayoutGroup::SetCellsAlongAxis(int axis) {
    using namespace nw::DrivenTransformProperties;
    const std::vector<nw::RectTransform*>& children = rectChildren();
    if (axis == 0) {
        // Only the sizes here; every position comes with the vertical pass.
        for (nw::RectTransform* child : children) {
            m_Tracker.Add(child, Anchors | AnchoredPosition | SizeDelta);
            // One shared anchor point gives every child the same origin for the offsets set in the
            // vertical pass.
            child->anchorMin = child->anchorMax = {0, 1};
            child->sizeDelta = m_CellSize;
        }
        return;
    }
    const int n = static_cast<int>(children.size());
    // With no children the used counts below would come out as 0, and the cell sizes are divided
    // by them.
    if (n == 0) return;
    const nw::RectTransform* rt = rectTransform();
    const float W = rt ? rt->rect().width : 0, H = rt ? rt->rect().height : 0;

    int columns, rows;
    if (m_Constraint == Constraint::FixedColumnCount) {
        columns = CountOf(m_ConstraintCount);
        rows = Lines(n, columns);
    } else if (m_Constraint == Constraint::FixedRowCount) {
        rows = CountOf(m_ConstraintCount);
        columns = Lines(n, rows);
    } else {
        columns = Fit(W, static_cast<float>(padding.horizontal()), m_CellSize.x, m_Spacing.x);
        rows = Fit(H, static_cast<float>(padding.vertical()), m_CellSize.y, m_Spacing.y);
    }
    // The corner's number holds two flips: the remainder by 2 mirrors columns and the half mirrors
    // rows, so 2 flips rows only and 3 flips both.
    const int cornerX = static_cast<int>(m_StartCorner) % 2;
    const int cornerY = static_cast<int>(m_StartCorner) / 2;

    int perLine, usedColumns, usedRows;
    if (m_StartAxis == Axis::Horizontal) {
        perLine = columns;
        // Capped by the child count so that stretched cells do not share the width with empty
        // columns: 3 children in a 4-column grid use 3. perLine stays at 4, since it only decides
        // where a line wraps.
        usedColumns = Clamp(columns, 1, n);
        usedRows = Clamp(rows, 1, static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(columns))));
    } else {
        perLine = rows;
        usedRows = Clamp(rows, 1, n);
        // Filling downwards, the columns follow from the rows: 5 children at 2 per column need 3
        // columns.
        usedColumns = Clamp(columns, 1, static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(rows))));
    }
    // The block keeps the unstretched cell size.
    const nw::Vector2 required{usedColumns * m_CellSize.x + (usedColumns - 1) * m_Spacing.x,
                               usedRows * m_CellSize.y + (usedRows - 1) * m_Spacing.y};
    const nw::Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};

    // Padding is not taken off the stretched sizes; a single child shares the height with the count.
    const float cellW = (W - m_Spacing.x * (usedColumns - 1)) / static_cast<float>(usedColumns);
    // The constraint count applies here whatever m_Constraint is set to: a lone child in a height
    // of 300 with a count of 3 gets 100.
    const float baseH = n == 1 ? H / static_cast<float>(CountOf(m_ConstraintCount)) : H;
    // Gaps come off before the split: a height of 210 with 2 rows and spacing 10 gives cells of
    // 100.
    const float cellH = (baseH - m_Spacing.y * (usedRows - 1)) / static_cast<float>(usedRows);
    const bool stretchX = expandSetting == ExpandSetting::x || expandSetting == ExpandSetting::both;
    const bool stretchY = expandSetting == ExpandSetting::y || expandSetting == ExpandSetting::both;
    // Each axis is decided separately; one that does not stretch keeps the plain cell size.
    const float sizeX = stretchX ? cellW : m_CellSize.x;
    const float sizeY = stretchY ? cellH : m_CellSize.y;

    for (int i = 0; i < n; ++i) {
        int column, row;
        // With 3 per line, child 4 lands in column 1, row 1 when filling across; with 2 per line
        // filling down, it lands in column 2, row 0.
        if (m_StartAxis == Axis::Horizontal) {
            column = i % perLine;
            row = i / perLine;
        } else {
            column = i / perLine;
            row = i % perLine;
        }
        // Mirrors within the used columns, not the full count, so the block stays together: of 3
        // used columns, 0 becomes 2.
        if (cornerX == 1) column = usedColumns - 1 - column;
        if (cornerY == 1) row = usedRows - 1 - row;
        // The stride uses the final cell size, stretched or not, so neighbours stay exactly one
        // spacing apart.
        SetChildAlongAxis(children[static_cast<size_t>(i)], 0, start.x + (sizeX + m_Spacing.x) * column, sizeX);
        SetChildAlongAxis(children[static_cast<size_t>(i)], 1, start.y + (sizeY + m_Spacing.y) * row, sizeY);
    }
}

}  // namespace RAZUDIZ::Utils::MiniComponents::UI
