#pragma once
// Moves a prop round its waypoints for ever, a hundredth of the remaining way each frame (so it
// slows down near each point), turning towards each point's orientation.
#include "nw/Component.h"
#include "nw/Vector.h"

#include <vector>

class Move : public nw::Component {
    NW_COMPONENT(Move, nw::Component)
public:
    static void Bind(nw::ClassBuilder<Move>& b);

    std::vector<nw::Vector3> points;
    std::vector<nw::Vector3> orients;  // Euler angles, one per point
    float accuracy = 0;                // reached when the squared distance is below this

    bool V3Equal(nw::Vector3 a, nw::Vector3 b) const { return (a - b).SqrMagnitude() < accuracy; }

    void Start() override;
    void Update() override;

private:
    nw::Vector3 currentPosiition{};
    nw::Vector3 targetPos{};
    nw::Vector3 targetOr{};
    int indexp = 0;
    int indexo = 0;
};
