#include "enemies/Spider.h"

void Spider::Bind(nw::ClassBuilder<Spider>& b) {
    b.Field("spiderDead", &Spider::spiderDead)
        .Property("postrans", &Spider::postrans)
        .Method("KillSpider", &Spider::KillSpider);
}
NW_REGISTER(Spider)

void Spider::OnEnable() { postrans_ = &transform(); }

void Spider::KillSpider() {
    if (spiderDead) {
        // Only the place moves over; the dead spider keeps its own rotation.
        nw::Transform* from = postrans_ ? postrans_.Get() : &transform();
        spiderDead->transform().SetPosition(from->position());
        spiderDead->SetActive(true);
    }
    sceneObject()->SetActive(false);
}
