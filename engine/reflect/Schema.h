#pragma once
// The scene-data schema and the class list, generated from the bind tables: every class with its
// fields (and their types), operations and event lists, so an editor can check content files as
// they are written and nothing hand-written drifts from the code.
#include "engine/reflect/Codecs.h"

#include <ostream>

namespace nw {

// A JSON Schema (draft 2020-12) for every kind of content file: the scene list, scenes, templates
// and shared data assets, with the fields each class takes and the calls event lists may make.
Json SceneSchema();

// One block per registered class: its kind and base, then its fields and operations.
void ListClasses(std::ostream& out);

}  // namespace nw
