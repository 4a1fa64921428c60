// The engine's name and version as the hosts are told them; the build takes the version from here.
#pragma once

inline constexpr const char* EngineName = "Kelvo 4.13.1";
