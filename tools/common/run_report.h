// Reports of a game run shared by the host tools: the state as one JSON
// line, and a run of key-script steps with an optional room trace.
#pragma once

#include "game_state.h"
#include "key_script.h"

#include <functional>
#include <string>
#include <vector>

/// The game state as one JSON object on one line.
std::string state_json(const game_state& g, long passes);

/// Runs the steps' passes with their keys held, then `idle` passes with no
/// key. Calls on_room_change(pass, g) after every pass that changed the
/// room. Returns the number of passes run.
long run_steps(game_state& g, const std::vector<key_step>& steps, long idle,
               const std::function<void(long, const game_state&)>& on_room_change = {});
