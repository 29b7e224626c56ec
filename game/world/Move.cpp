#include "world/Move.h"

#include "nw/Quaternion.h"
#include "nw/Transform.h"

void Move::Bind(nw::ClassBuilder<Move>& b) {
    b.Field("points", &Move::points)
        .Field("orients", &Move::orients)
        .Field("accuracy", &Move::accuracy)
        .Field("currentPosiition", &Move::currentPosiition)
        .Field("targetPos", &Move::targetPos)
        .Field("targetOr", &Move::targetOr)
        .Field("indexp", &Move::indexp)
        .Field("indexo", &Move::indexo);
}
NW_REGISTER(Move)

namespace {

// Orientations are read by the point index; a list shorter than the points (bad level data)
// keeps the last orientation it has instead of reading past its end.
nw::Vector3 OrientAt(const std::vector<nw::Vector3>& orients, int index, nw::Vector3 fallback) {
    return index >= 0 && index < static_cast<int>(orients.size()) ? orients[static_cast<size_t>(index)] : fallback;
}

}  // namespace

void Move::Start() {
    indexp = indexo = 0;
    if (points.empty()) return;
    targetPos = points[0];
    targetOr = OrientAt(orients, 0, transform().eulerAngles());
}

void Move::Update() {
    if (points.empty()) return;
    const int count = static_cast<int>(points.size());
    // The indices may have been set from outside; bring them back into the list.
    if (indexp < 0 || indexp >= count) indexp = 0;
    if (indexo < 0 || indexo >= count) indexo = 0;
    currentPosiition = transform().position();
    if (V3Equal(currentPosiition, targetPos)) {
        indexp = indexp + 1 == count ? 0 : indexp + 1;
        targetPos = points[static_cast<size_t>(indexp)];
        indexo = indexo + 1 == count ? 0 : indexo + 1;  // counted by the points, not the orientations
        targetOr = OrientAt(orients, indexo, targetOr);
    }
    transform().SetPosition(nw::Vector3::Lerp(currentPosiition, targetPos, 0.01f));
    transform().SetRotation(nw::Quaternion::Lerp(transform().rotation(), nw::Quaternion::Euler(targetOr), 0.01f));
}
