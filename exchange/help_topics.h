#pragma once

// Help topics of the exchange windows: help/topic-NN.html.
namespace ee::help_topic {
inline constexpr int import_bonds = 60;
inline constexpr int export_bonds = 70;
inline constexpr int backup = 80;
} // namespace ee::help_topic
