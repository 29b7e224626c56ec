#include "scenes/LoadingScreenContent.h"

#include "nw/Objects.h"
#include "scenes/RirodSceneManager.h"

NW_REGISTER(LoadingScreenContent)

void LoadingScreenContent::OnEnable() {
    // Looked up without Instance: a screen with no manager about is not an error here.
    auto* manager = nw::Objects::FindObjectOfType<RirodSceneManager>();
    if (manager && manager->IsLoading()) return;
    onShown.Invoke();
}
