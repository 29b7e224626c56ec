#pragma once
// Base of the components the game wants exactly one of. The first live instance is cached per
// type; a copy met later (the same manager authored in a reloaded scene) removes itself, and the
// kept one survives scene loads unless told otherwise.
#include "nw/Component.h"
#include "nw/Log.h"
#include "nw/Objects.h"
#include "nw/Ref.h"

namespace RAZUDIZ::Core {

template <typename T>
class Singleton : public nw::Component {
    NW_COMPONENT(Singleton, nw::Component)
public:
    // false: the instance's object survives scene loads.
    bool destroyOnLoad = false;

    static void Bind(nw::ClassBuilder<Singleton>& b) { b.Field("destroyOnLoad", &Singleton::destroyOnLoad); }

    // The cached instance, or the first one among the loaded objects. A destroyed instance reads
    // as absent, so the search runs again.
    static T* Instance() {
        if (T* cached = instance_.Get()) return cached;
        instance_ = nw::Objects::FindObjectOfType<T>();
        if (T* found = instance_.Get()) return found;
        nw::Log::Error("There is No Instance Available of type: {0} !", T::StaticClassName());
        return nullptr;
    }

protected:
    Singleton() = default;

    void Awake() override {
        if (Instance() != static_cast<T*>(this)) {
            // The message names the parameter itself, not the type: kept as players' logs show it.
            nw::Log::Warning("Duplicate Instance of T has been Destroyed!");
            nw::Objects::Destroy(sceneObject());
            return;
        }
        if (!destroyOnLoad) nw::Objects::DontDestroyOnLoad(sceneObject());
    }

private:
    static inline nw::Ref<T> instance_;
};

}  // namespace RAZUDIZ::Core
