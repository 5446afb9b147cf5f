#pragma once
// The SFR definition files sfr<n>.inc that the SFR window reads: per
// processor, its registers ("name data address") each followed by its named
// bits ("name bit register.n"), from the names the absolute assembler
// knows.

#include <string>

namespace plover51 {

// The processors the option sheets offer, by their "Processor" value.
inline constexpr int SfrFileProcessors[] = {51, 52, 515};

// The file's name: "sfr515.inc".
std::string SfrDefinitionFileName(int processor);

// The file's text, lines ended by CR LF.
std::string SfrDefinitionText(int processor);

}  // namespace plover51
