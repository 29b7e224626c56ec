#pragma once
// The game's own sounds, made from a few lines of arithmetic each: the clips are ours, none is
// recorded or taken from elsewhere. A recipe and a length give mono samples in -1..1.
#include <string>
#include <string_view>
#include <vector>

namespace nw::audio {

// The longest clip the game makes or reads: five minutes (53 MB of samples at 44.1 kHz). Longer
// lengths in content are refused where the asset is read.
constexpr float kMaxClipSeconds = 300;
// The fastest sample rate a clip may have.
constexpr int kMaxClipRate = 192000;

// The recipes: footstep, scream, door, beep, denied, ambience, music, warning.
const std::vector<std::string>& SynthRecipes();
bool IsSynthRecipe(std::string_view recipe);
// `seconds` of the recipe at `sampleRate`; empty for an unknown recipe, or a length or rate that is
// not above 0 or is past the bounds above. Looping recipes
// (ambience, music, warning) end where they begin, so a loop has no click.
std::vector<float> Synthesize(std::string_view recipe, float seconds, int sampleRate);

}  // namespace nw::audio
