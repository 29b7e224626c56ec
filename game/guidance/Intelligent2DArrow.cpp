/*
 * Guides the player to a target with either a turning arrow and distance label or a marker on the
 * target itself. Each Update refreshes the distance, text and colours, then chooses between the
 * two displays from the camera's view, and finally turns the arrow. It does nothing unless both
 * the camera transform and the target are set.
 */
#include "guidance/Intelligent2DArrow.h"

#include "guidance/RoundedDistance.h"
#include "guidance/ShowElement.h"
#include "nw/Color.h"
#include "nw/Log.h"
#include "nw/Quaternion.h"
#include "nw/Rendering.h"
#include "nw/UIEffects.h"

#include <cmath>

void Intelligent2DArrow::Bind(nw::ClassBuilder<Intelligent2DArrow>& b) {
    b.Field("playerCamera", &Intelligent2DArrow::playerCamera)
        .Field("targetDestination", &Intelligent2DArrow::targetDestination)
        .Field("arrow2D_Object", &Intelligent2DArrow::arrow2D_Object)
        .Field("arrowImage", &Intelligent2DArrow::arrowImage)
        .Field("destinatonImage", &Intelligent2DArrow::destinatonImage)
        .Field("distanceText", &Intelligent2DArrow::distanceText)
        .Field("destinationPosition", &Intelligent2DArrow::destinationPosition)
        .Field("totalDistance", &Intelligent2DArrow::totalDistance);
}
NW_REGISTER(Intelligent2DArrow)

namespace {

using guidance::Show;

void SetOutline(nw::Component* element, nw::Color32 colour) {
    if (!element) return;
    if (auto* outline = element->GetComponent<nw::Outline>()) outline->effectColor = colour.ToColor();
}

}  // namespace

void Intelligent2DArrow::Update() {
    nw::Transform* from = playerCamera.Get();
    nw::Transform* target = targetDestination.Get();
    if (!from || !target) return;

    const nw::Vector3 targetPosition = target->position();
    totalDistance = nw::Vector3::Distance(from->position(), targetPosition);
    const int rounded = guidance::RoundedDistance(totalDistance);
    // The label and colours come first: they are refreshed even while hidden.
    if (distanceText) distanceText->SetText(guidance::RoundedDistanceText(totalDistance) + "m");
    // The red warning colours begin at 6, while the marker takes over only at 4, so at a rounded
    // distance of 5 or 6 with the target in view the arrow is still shown, in red.
    const bool near = rounded <= 6;
    if (arrowImage) arrowImage->color = (near ? nw::Color32(206, 0, 0, 255) : nw::Color32(255, 185, 0, 255)).ToColor();
    SetOutline(arrowImage.Get(), near ? nw::Color32(255, 255, 255, 150) : nw::Color32(1, 1, 1, 150));
    if (distanceText) distanceText->color = (near ? nw::Color32(255, 0, 0, 255) : nw::Color32(255, 255, 255, 255)).ToColor();
    SetOutline(distanceText.Get(), near ? nw::Color32(255, 255, 255, 150) : nw::Color32(1, 1, 1, 150));

    const nw::Camera* camera = from->GetComponent<nw::Camera>();
    // Without a camera on that object the text and colours are up to date, but visibility and
    // arrow direction stay as they were.
    if (!camera) return;
    const nw::Vector3 viewport = camera->WorldToViewportPoint(targetPosition);
    // Only left, right and behind count as out of view; viewport y isn't tested, so a target above
    // or below the picture still counts as in view.
    if (viewport.x < 0 || viewport.x > 1 || viewport.z < 0) {
        nw::Log::Info("Arrow is Showing");
        Show(arrowImage.Get(), true);
        Show(distanceText.Get(), true);
        Show(destinatonImage.Get(), false);
    } else if (rounded <= 4) {
        nw::Log::Info("destination is Showing");
        destinationPosition = camera->WorldToScreenPoint(targetPosition);
        // The marker sits 30 pixels above the target's screen point; z is set to 0 because the
        // projected z holds depth, not a screen coordinate.
        if (destinatonImage) destinatonImage->transform().SetPosition({destinationPosition.x, destinationPosition.y + 30, 0});
        Show(arrowImage.Get(), false);
        Show(distanceText.Get(), false);
        Show(destinatonImage.Get(), true);
    } else {
        nw::Log::Info("Arrow is Showing2");
        Show(arrowImage.Get(), true);
        Show(distanceText.Get(), true);
        Show(destinatonImage.Get(), false);
    }
    const nw::Vector3 local = from->InverseTransformPoint(targetPosition);
    // Bearing of the target in the camera's own space, converted from radians to degrees; height
    // is ignored. Straight ahead gives 0, directly right (x 1, z 0) gives 90 and directly left
    // gives -90.
    const float angle = std::atan2(local.x, local.z) * 57.29578f;
    if (arrow2D_Object) arrow2D_Object->transform().SetLocalRotation(nw::Quaternion::Euler(0, 180, angle));
}
