/*
 * Update measures from the last active camera to the target, tests where the target falls in the
 * viewport and switches between two image-and-label pairs, enabling one as it disables the other.
 * OnEnable finds the camera and Start takes the quest manager's target; after that the quest
 * manager writes targetDestination through the static instance. Without a camera transform, a
 * target or a Camera component, Update returns early and the display keeps its last state.
 */
#include "guidance/IntelligentDistanceCalculator.h"

#include "guidance/QuestManager.h"
#include "guidance/RoundedDistance.h"
#include "guidance/ShowElement.h"
#include "nw/Objects.h"
#include "nw/Quaternion.h"
#include "nw/Rendering.h"

#include <cmath>

void IntelligentDistanceCalculator::Bind(nw::ClassBuilder<IntelligentDistanceCalculator>& b) {
    b.Field("playerCamera", &IntelligentDistanceCalculator::playerCamera)
        .Field("targetDestination", &IntelligentDistanceCalculator::targetDestination)
        .Field("arrow2D_Object", &IntelligentDistanceCalculator::arrow2D_Object)
        .Field("arrowImage", &IntelligentDistanceCalculator::arrowImage)
        .Field("destinatonImage", &IntelligentDistanceCalculator::destinatonImage)
        .Field("distanceWithArrow_Text", &IntelligentDistanceCalculator::distanceWithArrow_Text)
        .Field("distanceOnDestination_Text", &IntelligentDistanceCalculator::distanceOnDestination_Text)
        .Field("targetTransform", &IntelligentDistanceCalculator::targetTransform)
        .Field("destinationPosition", &IntelligentDistanceCalculator::destinationPosition)
        .Field("totalDistance", &IntelligentDistanceCalculator::totalDistance);
}
NW_REGISTER(IntelligentDistanceCalculator)

using guidance::Show;

void IntelligentDistanceCalculator::Awake() {
    // A second read-out still runs its own Update, but the quest manager hands new targets to this
    // first one.
    if (!instance) instance = this;
}

void IntelligentDistanceCalculator::OnEnable() {
    if (nw::SceneObject* camera = nw::Objects::FindWithTag("MainCamera")) playerCamera = &camera->transform();
}

void IntelligentDistanceCalculator::Start() {
    // Covers a manager that woke before this read-out and so found no instance to give its target
    // to.
    if (QuestManager* manager = nw::Objects::FindObjectOfType<QuestManager>())
        targetDestination = manager->currentQuestPosition;
}

void IntelligentDistanceCalculator::Update() {
    // While the player camera is switched off, measuring goes on from the last one seen active.
    if (playerCamera && playerCamera->sceneObject()->activeInHierarchy()) targetTransform = playerCamera;
    nw::Transform* from = targetTransform.Get();
    nw::Transform* target = targetDestination.Get();
    if (!from || !target) return;

    const nw::Vector3 targetPosition = target->position();
    totalDistance = nw::Vector3::Distance(from->position(), targetPosition);
    const nw::Camera* camera = from->GetComponent<nw::Camera>();
    if (!camera) return;

    // Viewport x runs from 0 at the left edge to 1 at the right, and z is the depth ahead: x 0.5
    // with z 10 gets the marker, x 1.2 with z 10 or x 0.5 with z 0.5 gets the arrow.
    const nw::Vector3 viewport = camera->WorldToViewportPoint(targetPosition);
    // Behind the camera or less than a unit in front of it counts as out of view; y is not tested.
    const bool outOfView = viewport.x < 0 || viewport.x > 1 || viewport.z < 1;
    if (outOfView) {
        Show(arrowImage.Get(), true);
        Show(distanceWithArrow_Text.Get(), true);
        Show(destinatonImage.Get(), false);
        // The marker's label rides on the marker: hidden with it, or it would hang on the screen
        // where the marker last was while the target is behind.
        Show(distanceOnDestination_Text.Get(), false);
        // In the camera's own axes, with height ignored: local x 5, z 3 gives atan2(5, 0), 90
        // degrees, and x 0, z -2 gives atan2(0, -5), 180 degrees.
        const nw::Vector3 local = from->InverseTransformPoint(targetPosition);
        // Aimed at a point 3 units ahead, so a target just behind turns the arrow fully round.
        const float angle = std::atan2(local.x, local.z - 3) * 57.29578f;
        if (arrow2D_Object) arrow2D_Object->transform().SetLocalRotation(nw::Quaternion::Euler(0, 180, angle));
        if (distanceWithArrow_Text) distanceWithArrow_Text->SetText(guidance::RoundedDistanceText(totalDistance) + "m");
    } else {
        Show(destinatonImage.Get(), true);
        Show(distanceOnDestination_Text.Get(), true);
        Show(arrowImage.Get(), false);
        // Under 3 units the label stays enabled but holds a single space; 3.4 reads "3m".
        if (distanceOnDestination_Text)
            distanceOnDestination_Text->SetText(totalDistance < 3.0f ? " "
                                                                      : guidance::RoundedDistanceText(totalDistance) + "m");
        Show(distanceWithArrow_Text.Get(), false);
        destinationPosition = camera->WorldToScreenPoint(targetPosition);
        // The marker sits 50 screen units above the target's point, and the depth that came back
        // in z is replaced by 0.
        if (destinatonImage) destinatonImage->transform().SetPosition({destinationPosition.x, destinationPosition.y + 50, 0});
    }
}
