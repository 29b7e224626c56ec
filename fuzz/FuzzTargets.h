#pragma once
// The entry points the fuzzers and the regression runner share: one input, one fresh engine, no
// crash allowed whatever the bytes. Each returns what the run ended with (0 when it ran clean).
#include <cstddef>
#include <cstdint>

namespace nw::fuzz {

// The bytes are a content file: written as a scene of a copy of the shipped content, loaded (as a
// scene, else as an asset) and, when it loads, run for a few frames.
int SceneFile(const uint8_t* data, size_t size);

// The bytes are a console script, run against the shipped content from its start scene. Scripts
// asking for more than kMaxScriptFrames frames in all are skipped: they are slow, not wrong.
int ConsoleScript(const uint8_t* data, size_t size);

inline constexpr long long kMaxScriptFrames = 6000;

// The bytes are a saved game's file: read as the game reads one, and a file that reads must write
// back to text that reads the same.
int SavedGame(const uint8_t* data, size_t size);

// The bytes are a recorded play (`--record`): read as `--replay` reads one and, when it reads,
// played against the shipped content in the Gameplay scene (as `--replay FILE --scene Gameplay`),
// where a level takes the input. Recordings longer than kMaxReplayFrames are skipped, as long
// scripts are.
int RecordedPlay(const uint8_t* data, size_t size);

inline constexpr long long kMaxReplayFrames = 3000;

}  // namespace nw::fuzz
