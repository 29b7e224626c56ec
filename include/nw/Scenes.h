#pragma once
// The scene list and scene loading. Loads replace every loaded scene except the persistent one.
#include <memory>
#include <string>
#include <string_view>

namespace nw {

class Scene;

// A background load as the game polls it: progress runs 0 to 0.9 while loading and holds there
// until activation is allowed; isDone turns true only once the scene has been activated.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual float progress() const = 0;
    virtual bool isDone() const = 0;
    virtual bool allowSceneActivation() const = 0;
    virtual void SetAllowSceneActivation(bool allow) = 0;
};

struct SceneInfo {
    std::string name;
    int buildIndex = -1;
    bool IsValid() const { return buildIndex >= 0; }
};

namespace SceneManagement {

int sceneCountInBuildSettings();
// -1 when no scene of that name is in the list.
int GetBuildIndexByName(std::string_view name);
std::string GetSceneNameByBuildIndex(int index);
SceneInfo GetActiveScene();

// Loads at the end of the current frame. Returns false (with an error logged) for a scene not
// in the list.
bool LoadScene(int buildIndex);
bool LoadScene(std::string_view name);
// Loads in the background; null (with an error logged) for a scene not in the list.
std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

}  // namespace SceneManagement
}  // namespace nw
