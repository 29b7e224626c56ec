#pragma once
// The game's own sounds, made from a few lines of arithmetic each: the clips are ours, none is
// recorded or taken from elsewhere. A recipe and a length give mono samples in -1..1.
#include <string>
#include <string_view>
#include <vector>

namespace nw::audio {

// The recipes: footstep, scream, door, beep, denied, ambience, music, warning.
const std::vector<std::string>& SynthRecipes();
bool IsSynthRecipe(std::string_view recipe);
// `seconds` of the recipe at `sampleRate`; empty for an unknown recipe. Looping recipes
// (ambience, music, warning) end where they begin, so a loop has no click.
std::vector<float> Synthesize(std::string_view recipe, float seconds, int sampleRate);

}  // namespace nw::audio
