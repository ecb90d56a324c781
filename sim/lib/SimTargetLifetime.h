#pragma once
// How long a stand-in target stays in its manager after its last report. Two attributes of the
// stand-in's own, outside the engine's published codes: a target that carries kGoneAfterSeconds
// (seconds of silence, double) reads kLeftManager true once it has been silent that long, and its
// book then no longer lists, finds or counts it.

namespace sim::lifetime {

constexpr int kGoneAfterSeconds = 99001;
constexpr int kLeftManager = 99002;

} // namespace sim::lifetime
