#include "nw/Audio.h"
#include "nw/Objects.h"
#include "nw/Time.h"
#include "nw/Transform.h"

namespace nw::Audio {

void PlayClipAtPoint(AudioClip* clip, Vector3 position, float volume) {
    if (!clip) return;
    SceneObject* object = SceneObject::Create("One shot audio");
    object->transform().SetPosition(position);
    auto* source = object->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1;
    source->Play();
    // The object is removed after the clip, timed in scaled seconds; a stopped clock must not keep
    // it forever.
    Objects::Destroy(object, clip->length * Mathf::Max(Time::timeScale(), 0.01f));
}

}  // namespace nw::Audio
